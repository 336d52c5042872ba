#pragma once
// RectTransform: where a UI element sits, as a rectangle laid out in its parent's rectangle.
//
//   anchorMin, anchorMax — corners of the anchor box, as fractions of the parent's rectangle
//                          (equal anchors pin a point; different ones stretch with the parent)
//   pivot                — the point of the element, as a fraction of its own size, that the
//                          anchored position places and that scaling keeps still
//   anchoredPosition     — the pivot's offset from the anchor reference point (the anchor box
//                          interpolated at the pivot), in canvas units
//   sizeDelta            — the size beyond the anchor box: the whole size when the anchors meet
//
// The element's parent rectangle is the RectTransform of the parent object. The RectTransform
// beside a Canvas covers the whole canvas whatever its settings; one with neither a parent
// rectangle nor a canvas lays out against the screen at one unit a pixel. The scale of the
// object's Transform (x and y) scales the element and everything below it about its pivot;
// the Transform's position and rotation play no part in the UI.
//
// Layout runs on demand: a query recomputes only elements whose settings, Transform, parent
// or canvas changed since they were last laid out, and allocates nothing.
//
// RectTransform::Still — a scope in which the UI is only read (its mesh built): each element
// checks its chain of parents once in it rather than at every query, as nothing moves meanwhile.

#include <cstdint>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/ui/rect.h"

namespace Engine {

class Canvas;

class RectTransform : public Component {
 public:
  Vector2 AnchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 v) { Set(anchorMin_, v); }
  Vector2 AnchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 v) { Set(anchorMax_, v); }
  Vector2 Pivot() const { return pivot_; }
  void SetPivot(Vector2 v) { Set(pivot_, v); }
  Vector2 AnchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vector2 v) { Set(anchoredPosition_, v); }
  Vector2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 v) { Set(sizeDelta_, v); }
  // Stretches over the whole parent: anchors at the corners, no offset, no extra size.
  void Fill();

  // Scales what the element and everything below it draw, about its pivot, and leaves where
  // they take touches alone: press feedback that must not pull a button away from the finger
  // holding it (a tap near the edge of a shrinking button still lands on it).
  Vector2 DrawScale() const { return drawScale_; }
  void SetDrawScale(Vector2 v) { Set(drawScale_, v); }

  // The pivot's position relative to the parent's pivot, in the parent's units; setting it
  // moves the anchored position and leaves the anchors alone.
  Vector2 LocalPosition() const;
  void SetLocalPosition(Vector2 p);

  // The element's rectangle in its own units, relative to its pivot (unscaled).
  Rect LocalRect() const;
  // The rectangle in canvas units from the canvas's bottom-left corner.
  Rect CanvasRect() const;
  // The rectangle in screen pixels.
  Rect ScreenRect() const;
  // A point of the element's own units (relative to its pivot) in screen pixels, where it is
  // drawn (draw scales included).
  Vector2 LocalToScreen(Vector2 local) const;
  // LocalToScreen for the many points of one element (a label's glyphs), worked out once: each
  // LocalToScreen checks the element and every one above it for changes. Valid until the
  // element or one above it changes.
  struct ScreenMapping {
    Vector2 origin;
    Vector2 factor;
    float pixels;
    Vector2 operator()(Vector2 local) const { return (origin + factor * local) * pixels; }
  };
  ScreenMapping ToScreen() const;

  // The canvas this element lays out in; nullptr when it lies under none.
  Engine::Canvas* GetCanvas() const;

  static void Reflect(Fields<RectTransform>& f);

  class Still {
   public:
    Still();
    ~Still();
    Still(const Still&) = delete;
    Still& operator=(const Still&) = delete;
  };

 private:
  void Set(Vector2& field, Vector2 value) {
    if (field == value) return;
    field = value;
    ++settingsVersion_;
  }
  void Ensure() const;
  // The parent's rectangle relative to the parent's pivot, for the layout of this element.
  Rect ParentRect() const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_{0, 0};
  Vector2 sizeDelta_{100, 100};
  Vector2 drawScale_{1, 1};
  uint32_t settingsVersion_ = 0;

  // Layout cache: canvas point = origin_ + scale_ * local point; pixels = canvas * pixelScale_.
  // The same with the draw scales for drawing.
  mutable Vector2 origin_{0, 0};
  mutable Vector2 scale_{1, 1};
  mutable Vector2 drawOrigin_{0, 0};
  mutable Vector2 drawFactor_{1, 1};
  mutable Vector2 size_{0, 0};
  mutable float pixelScale_ = 1;
  mutable uint64_t stamp_ = 0;  // moves at every recomputation
  mutable bool valid_ = false;
  mutable uint32_t seenSettings_ = 0;
  mutable uint32_t seenTransform_ = 0;
  mutable uint64_t seenAbove_ = 0;
  mutable Ref<RectTransform> parent_;
  mutable Ref<Engine::Canvas> canvas_;
  mutable bool isRoot_ = false;
  mutable uint64_t checkedStill_ = 0;  // the Still scope in which the element was last checked
};

// Fits its RectTransform to the canvas's safe area, so what lies below stays clear of notches
// and rounded corners. It follows every change of the screen or of the safe area.
class SafeArea : public Component {
 public:
  void OnEnable() override { Apply(); }
  void Update() override { Apply(); }
  void Apply();

 private:
  uint32_t seenRevision_ = 0;
  bool applied_ = false;
};

}  // namespace Engine
