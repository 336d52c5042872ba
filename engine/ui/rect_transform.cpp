/*
 * Turns anchors, pivot, offset and size into a cached rectangle in canvas units and screen pixels.
 * Setters only move a version number; the layout queries reach Ensure, which brings the parents up
 * to date first and recomputes an element when its settings, its Transform or what lies above it
 * has changed. Every recomputation takes a new stamp, and children compare that stamp to learn
 * that their own layout is stale. Two mappings are kept side by side, one for touch rectangles and
 * one for drawing. SafeArea works on top of this by rewriting its element's anchors whenever the
 * canvas's revision moves.
 */
#include "engine/ui/rect_transform.h"

#include "engine/game_object.h"
#include "engine/screen.h"
#include "engine/ui/canvas.h"

namespace Engine {

void RectTransform::Fill() {
  SetAnchorMin({0, 0});
  SetAnchorMax({1, 1});
  SetAnchoredPosition({0, 0});
  SetSizeDelta({0, 0});
}

namespace {

// Scopes open now, and the latest one's number (0: none yet, as no element was checked in one).
int stillDepth = 0;
uint64_t stillScope = 0;

}  // namespace

RectTransform::Still::Still() {
  // Only the outermost scope takes a new number, so nested scopes share its checks. Numbers start
  // at 1, and an element's checkedStill_ of 0 therefore matches no scope.
  if (stillDepth++ == 0) ++stillScope;
}

RectTransform::Still::~Still() {
  --stillDepth;
}

void RectTransform::Ensure() const {
  if (stillDepth > 0) {
    if (valid_ && checkedStill_ == stillScope) return;
    checkedStill_ = stillScope;
  }
  const Engine::Transform& transform = Transform();
  const uint32_t transformVersion = transform.LocalVersion();
  // A new parent also moves the Transform's version, so the links are looked up again then.
  if (!valid_ || transformVersion != seenTransform_) {
    const Engine::Transform* parent = transform.Parent();
    // A parent object without a RectTransform leaves parent_ null, and the element then lays out
    // against the screen unless it is a root itself.
    parent_ = parent ? parent->GameObject().GetComponent<RectTransform>() : nullptr;
    Engine::Canvas* own = GetComponent<Engine::Canvas>();
    isRoot_ = own != nullptr;
    canvas_ = own ? own : (parent_ ? parent_->GetCanvas() : nullptr);
  }

  uint64_t above = 0;
  if (isRoot_ && canvas_) {
    above = canvas_->Revision();
  } else if (RectTransform* parent = parent_.Get()) {
    // The parent must be current before its stamp is read, since an old stamp would hide a change
    // further up.
    parent->Ensure();
    above = parent->stamp_;
    // Copied at every full check, even when the layout below is kept, so a canvas change above
    // reaches this element.
    canvas_ = parent->canvas_;
  } else {
    // Width and height share one 64-bit key, so a change in either one makes the layout stale.
    above = (static_cast<uint64_t>(static_cast<uint32_t>(Screen::Width())) << 32) |
            static_cast<uint32_t>(Screen::Height());
  }
  // Returning here keeps the old stamp too, so the children's cached layouts stay good.
  if (valid_ && transformVersion == seenTransform_ && above == seenAbove_ &&
      settingsVersion_ == seenSettings_)
    return;

  const Vector3 localScale = transform.LocalScale();
  const Vector2 ownScale{localScale.x, localScale.y};
  if (isRoot_ && canvas_) {
    // The canvas's rectangle is the screen in canvas units; its own scale would only shrink
    // the picture away from the screen's edges, so it is left out.
    size_ = canvas_->Size();
    // Puts the local bottom-left corner at canvas zero: with an 800 by 600 canvas and a centred
    // pivot the origin is (400, 300), and the local corner (-400, -300) lands on (0, 0).
    origin_ = drawOrigin_ = pivot_ * size_;
    scale_ = drawFactor_ = {1, 1};
    pixelScale_ = canvas_->ScaleFactor();
  } else {
    const Rect parentRect = ParentRect();
    const Vector2 anchorLo = parentRect.Min() + anchorMin_ * parentRect.Size();
    const Vector2 anchorHi = parentRect.Min() + anchorMax_ * parentRect.Size();
    size_ = anchorHi - anchorLo + sizeDelta_;
    // Example: a 200 by 100 parent with a centred pivot spans (-100, -50) to (100, 50). Anchors 0
    // and 1 with sizeDelta (-20, -20) give a size of 180 by 80; with pivot (0, 0) and
    // anchoredPosition (10, 10) the pivot falls on (-90, -40), an inset of 10 on each side.
    const Vector2 pivotInParent = anchorLo + (anchorHi - anchorLo) * pivot_ + anchoredPosition_;
    if (const RectTransform* parent = parent_.Get()) {
      origin_ = parent->origin_ + parent->scale_ * pivotInParent;
      scale_ = parent->scale_ * ownScale;
      // Draw scales enter only this second pair, and children inherit them through drawFactor_.
      // CanvasRect and ScreenRect read the first pair and so ignore them.
      drawOrigin_ = parent->drawOrigin_ + parent->drawFactor_ * pivotInParent;
      drawFactor_ = parent->drawFactor_ * ownScale * drawScale_;
      pixelScale_ = parent->pixelScale_;
    } else {
      origin_ = drawOrigin_ = pivotInParent;
      scale_ = ownScale;
      drawFactor_ = ownScale * drawScale_;
      pixelScale_ = 1;
    }
  }
  valid_ = true;
  seenTransform_ = transformVersion;
  seenAbove_ = above;
  seenSettings_ = settingsVersion_;
  // Unique across elements, so a child that switches parents never mistakes the new parent's
  // layout for the one it saw.
  static uint64_t nextStamp = 0;
  stamp_ = ++nextStamp;
}

Rect RectTransform::ParentRect() const {
  if (const RectTransform* parent = parent_.Get()) return parent->LocalRect();
  // Without a parent rectangle the screen is the parent, its origin at the bottom-left.
  return Rect{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

Rect RectTransform::LocalRect() const {
  Ensure();
  // A pivot of 0.25 on a width of 100 gives a span from -25 to 75.
  const Vector2 lo = -pivot_ * size_;
  return Rect{lo.x, lo.y, size_.x, size_.y};
}

Vector2 RectTransform::LocalPosition() const {
  Ensure();
  if (isRoot_) return {0, 0};
  const Rect parentRect = ParentRect();
  const Vector2 anchorLo = parentRect.Min() + anchorMin_ * parentRect.Size();
  const Vector2 anchorHi = parentRect.Min() + anchorMax_ * parentRect.Size();
  return anchorLo + (anchorHi - anchorLo) * pivot_ + anchoredPosition_;
}

void RectTransform::SetLocalPosition(Vector2 p) {
  Ensure();
  if (isRoot_) return;
  // The anchors' share cancels in the difference: going from local x 10 to 25 with an anchored x
  // of 4 gives 19.
  SetAnchoredPosition(anchoredPosition_ + p - LocalPosition());
}

Rect RectTransform::CanvasRect() const {
  const Rect local = LocalRect();
  const Vector2 a = origin_ + scale_ * local.Min();
  const Vector2 b = origin_ + scale_ * local.Max();
  // A negative scale swaps the corners, and Rect::Contains needs a positive size. With scale -1
  // and origin 200, local -50 to 50 maps to 250 and 150, which is put back in order here.
  return Rect::MinMax(glm::min(a, b), glm::max(a, b));
}

Rect RectTransform::ScreenRect() const {
  const Rect r = CanvasRect();
  return Rect{r.x * pixelScale_, r.y * pixelScale_, r.width * pixelScale_, r.height * pixelScale_};
}

Vector2 RectTransform::LocalToScreen(Vector2 local) const {
  return ToScreen()(local);
}

RectTransform::ScreenMapping RectTransform::ToScreen() const {
  Ensure();
  return {drawOrigin_, drawFactor_, pixelScale_};
}

Canvas* RectTransform::GetCanvas() const {
  Ensure();
  return canvas_.Get();
}

void RectTransform::Reflect(Fields<RectTransform>& f) {
  f.Field("anchorMin", &RectTransform::anchorMin_)
      .Field("anchorMax", &RectTransform::anchorMax_)
      .Field("pivot", &RectTransform::pivot_)
      .Field("anchoredPosition", &RectTransform::anchoredPosition_)
      .Field("sizeDelta", &RectTransform::sizeDelta_);
}

void SafeArea::Apply() {
  auto* rect = GetComponent<RectTransform>();
  if (!rect) return;
  const Canvas* canvas = rect->GetCanvas();
  if (!canvas) return;
  // Update calls this each frame, so an unchanged revision must cost little. The early returns
  // below leave applied_ unset on a first attempt, and the next frame tries again.
  if (applied_ && canvas->Revision() == seenRevision_) return;
  const Engine::Transform* parentTransform = Transform().Parent();
  const RectTransform* parent =
      parentTransform ? parentTransform->GameObject().GetComponent<RectTransform>() : nullptr;
  if (!parent) return;
  // Anchors in the parent's rectangle, so the fit holds below any unscaled parent.
  const float pixels = canvas->ScaleFactor();
  const Rect safe = canvas->SafeArea();
  const Rect within = parent->CanvasRect();
  // Keeps the divisions below finite when the parent has no width or height.
  const Vector2 size = glm::max(within.Size(), Vector2{1e-6f, 1e-6f});
  // The safe area comes in pixels and the parent in canvas units, hence the division first. At 2
  // pixels a unit, a 100 pixel inset at the bottom is 50 units, or an anchor of 0.0625 in a parent
  // 800 units high.
  rect->SetAnchorMin((safe.Min() / pixels - within.Min()) / size);
  rect->SetAnchorMax((safe.Max() / pixels - within.Min()) / size);
  rect->SetAnchoredPosition({0, 0});
  rect->SetSizeDelta({0, 0});
  seenRevision_ = canvas->Revision();
  applied_ = true;
}

}  // namespace Engine
