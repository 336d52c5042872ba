#pragma once
// RenderBackend: what draws a frame the Renderer has gathered. The null backend counts; an
// OpenGL ES 3 backend uploads meshes and textures on first sight and issues one instanced
// draw per batch.
//
//   FrameView    — camera matrices, clear colour, fog, sky box, sun, its shadows and ambient
//                  light
//   InstanceData — one drawn copy: its model matrix and colour (white for mesh renderers,
//                  the particle's colour for particles)
//   DrawBatch    — one mesh with one material and every instance that shares them, in order
//   RenderStats  — draw calls and instances of a frame; a backend that must split a batch
//                  (instance limits) counts each call it makes. uiDrawCalls is the share of
//                  drawCalls the user interface took
//   DrawUI(mesh, font) — the frame's user interface, drawn over the 3D frame: one draw per
//                  run of the mesh (engine/ui/ui_mesh.h), the runs' font pages from font
//
// Frame protocol: BeginFrame, Draw for each batch in draw order, at most one DrawUI, EndFrame.
// Pointers in a frame stay valid until EndFrame returns, not after.

#include <cstdint>
#include <span>

#include "engine/math.h"

namespace Engine {

class Font;
class Mesh;
class Material;
class UIMesh;

struct FogView {
  bool enabled = false;
  Color color;
  float start = 0;
  float end = 300;
};

struct SunView {
  bool enabled = false;
  Vector3 direction{0, -1, 0};  // the way the light travels
  Color color = Color::White();
  float intensity = 1;
};

// The sun's shadows: on when the sun casts any. Only opaque batches cast; lit opaque ones receive.
struct ShadowView {
  bool enabled = false;
  float strength = 1;   // 0..1: the share of the sun's light a shadow takes away
  bool soft = false;    // a wider filter on the edges
  float distance = 40;  // how far ahead of the camera shadows reach
};

struct FrameView {
  Matrix4 view{1.0f};
  Matrix4 projection{1.0f};
  Vector3 cameraPosition{0};
  int width = 0;
  int height = 0;
  Color clearColor;
  FogView fog;
  const Material* skybox = nullptr;
  SunView sun;
  ShadowView shadow;
  Color ambientLight;
};

struct InstanceData {
  Matrix4 model{1.0f};
  Color color = Color::White();
};

struct DrawBatch {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  std::span<const InstanceData> instances;
  int32_t sortingLayer = 0;
  int32_t sortingOrder = 0;
  // Every instance's placement mirrors (a negative determinant): their triangles wind the other
  // way round on screen, so the renderer keeps them apart from the others.
  bool mirrored = false;
};

struct RenderStats {
  int drawCalls = 0;
  int instances = 0;
  int batches = 0;
  int uiDrawCalls = 0;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void BeginFrame(const FrameView& frame) = 0;
  virtual void Draw(const DrawBatch& batch) = 0;
  // font may be null when no run samples glyphs.
  virtual void DrawUI(const UIMesh& mesh, Font* font) = 0;
  virtual void EndFrame() = 0;
  // Counts of the last completed frame.
  virtual RenderStats LastFrameStats() const = 0;
};

}  // namespace Engine
