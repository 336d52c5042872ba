#pragma once
// GlesRenderBackend: the RenderBackend that draws with OpenGL ES 3 (WebGL 2 on the web).
//
//   GlesRenderBackend()  — construct while the window's context is current; it compiles the
//                          built-in programs at once
//   Ok() / Error()       — false, with the GL info log, when a program did not build; such a
//                          backend only clears the screen, it never crashes
//   ReadPixels           — the frame just drawn (after EndFrame, before the swap) as RGBA8,
//                          top row first, for PNG screenshots
//
// What a frame does: Draw only records each batch; EndFrame streams every batch's instances
// (model matrices and colours) into one reused buffer, which both passes read. When the
// frame's sun casts shadows, the depth pass draws from the sun into a 1024 x 1024 depth map (an
// orthographic box ShadowDistance across, centred ShadowDistance / 2 ahead of the camera), but
// only the part of it under what shows shadows (engine/render/shadow_footprint.h: none, and
// the pass is skipped) and only the opaque instances that reach that part, in runs of the
// shared stream, each with its mesh's shadow caster (Mesh::ShadowCaster: coarser for the round
// primitives and the figure). Then it clears, draws one glDrawElementsInstanced per batch, and
// the sky box (a screen-filling triangle shaded from the "Skybox/Panoramic" material, at the
// far plane) after the opaque batches and before the first blended one. "Standard" and "Toon/Special" scale
// the sun's light by the map's verdict, eased by the shadow strength; blended batches neither cast nor
// receive, unlit ones cast only. The depth pass's draws count as draw calls, not batches. Without shadows no
// depth pass runs. Meshes upload once (keyed by pointer), textures once per revision (keyed by instance id,
// since a pointer may be reused); what has not been drawn for a while is freed. A material whose queue is
// Material::kTransparentQueue or later, and every "Particles/Unlit" material, is alpha blended without depth
// writes; the rest is opaque. Shader names the backend does not know draw with "Standard". "Toon/Special"
// takes its "_TintColor" as its surface colour (the main colour while no tint is set): the ambiance writes
// the same colour to both, which multiplied would come out squared.
//
// The user interface comes last, over everything: blended, without depth, with the one UI
// program; each run of the UI mesh is one glDrawElements with its texture on unit 0 and its
// font page on unit 1. The font's pages upload whole when first seen, then only the region
// baked since (Font::TakeDirty).
//
// Destroy it while the context is still current: it frees every GL object it made.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/render_backend.h"

namespace Engine {

class GlesRenderBackend final : public RenderBackend {
 public:
  GlesRenderBackend();
  ~GlesRenderBackend() override;
  GlesRenderBackend(const GlesRenderBackend&) = delete;
  GlesRenderBackend& operator=(const GlesRenderBackend&) = delete;

  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }

  void BeginFrame(const FrameView& frame) override;
  void Draw(const DrawBatch& batch) override;
  void DrawUI(const UIMesh& mesh, Font* font) override;
  void EndFrame() override;
  RenderStats LastFrameStats() const override { return last_; }

  [[nodiscard]] bool ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const;

 private:
  struct Gpu;  // GL objects and caches, kept out of this header so users need no GL headers

  std::unique_ptr<Gpu> gpu_;
  std::string error_;
  RenderStats current_;
  RenderStats last_;
};

}  // namespace Engine
