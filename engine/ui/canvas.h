#pragma once
// Canvas: the screen-space root of a user interface.
//
//   referenceResolution — the size the designers lay out for, in canvas units (portrait
//                         1080 x 1920)
//   match               — 0 scales with the screen's width, 1 with its height; between the two
//                         the scale is interpolated in log space, so a screen twice as wide and
//                         half as tall as the reference keeps scale 1 at match 0.5
//   sortingOrder        — canvases draw from low to high; equal ones in the order they were
//                         enabled
//   ScaleFactor()       — screen pixels per canvas unit; Size() is the screen in canvas units
//   SafeArea()          — the part of the screen, in pixels, clear of notches and rounded
//                         corners; the whole screen until the platform sets one
//
// The object's RectTransform (engine/ui/rect_transform.h) covers the canvas; elements below
// lay out against it. A canvas below another canvas is drawn as part of the outer one.
// BuildMesh and the queries allocate nothing.

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/reflect.h"
#include "engine/ui/rect.h"

namespace Engine {

class UIMesh;

class Canvas : public Component {
 public:
  Vector2 referenceResolution{1080, 1920};
  float match = 0;
  int32_t sortingOrder = 0;

  // Pixels per canvas unit for a screen and reference. A reference side that is not positive
  // leaves the other side to decide, and with neither (or no screen) the scale is 1.
  static float ComputeScaleFactor(Vector2 screen, Vector2 reference, float match);

  float ScaleFactor() const;
  Vector2 ScreenSize() const;  // pixels
  Vector2 Size() const;        // canvas units

  Rect SafeArea() const;  // pixels, held inside the screen
  void SetSafeArea(const Rect& pixels);
  void ResetSafeArea();

  Vector2 ScreenToCanvas(Vector2 pixels) const;
  Vector2 CanvasToScreen(Vector2 canvasPoint) const;

  // Moves whenever the scale, the size or the safe area changes: the layout cache keys on it.
  uint32_t Revision() const;

  // Appends every enabled graphic below the canvas, in hierarchy order.
  void BuildMesh(UIMesh& mesh) const;
  // Clears mesh and builds every root canvas of scene, in drawing order.
  static void BuildAllMeshes(Engine::Scene& scene, UIMesh& mesh);
  // The enabled canvases of scene that are not below another one, in drawing order.
  static const std::vector<Canvas*>& RootCanvases(Engine::Scene& scene);

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(Fields<Canvas>& f);

 private:
  void Refresh() const;

  bool hasSafeArea_ = false;
  Rect safeArea_;
  mutable Vector2 seenScreen_{-1, -1};
  mutable Vector2 seenReference_{-1, -1};
  mutable float seenMatch_ = -1;
  mutable Rect seenSafeArea_;
  mutable bool seenHasSafeArea_ = false;
  mutable float scale_ = 1;
  mutable uint32_t revision_ = 0;
};

}  // namespace Engine
