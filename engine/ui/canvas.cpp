/*
 * Works out how many pixels a canvas unit takes and gathers the graphics of a scene's canvases
 * into one mesh. Scale, screen size and revision sit in a cache that the getters bring up to date
 * through Refresh before reading it. Enabled canvases register in a list kept per scene; a mesh
 * build picks the roots from it, orders them and walks each one's objects from parent to child.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/class_cast.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_mesh.h"

namespace Engine {
namespace {

struct CanvasList {
  std::vector<Canvas*> enabled;  // in the order they were enabled
  std::vector<Canvas*> roots;    // rebuilt on every query, its memory kept
};

// The walk starts at the parent, so a canvas never counts itself. A disabled or inactive canvas
// above is passed over, which makes the inner one a root.
bool HasCanvasAbove(const Canvas& canvas) {
  for (const Engine::Transform* t = canvas.Transform().Parent(); t; t = t->Parent())
    if (const auto* outer = t->GameObject().GetComponent<Canvas>(); outer && outer->IsActiveAndEnabled())
      return true;
  return false;
}

// The state is taken by value, so a group affects its own subtree but not its siblings.
void CollectGraphics(const GameObject& object, CanvasGroup::State state, UIMesh& mesh) {
  if (!object.ActiveInHierarchy()) return;
  state = CanvasGroup::Apply(state, object);
  if (state.alpha > 0) {
    for (const auto& c : object.Components()) {
      const auto* graphic = ClassCast<Graphic>(c.get());
      if (graphic && graphic->Enabled()) graphic->Populate(mesh, state.alpha);
    }
  }
  // A group below may ignore the transparent one above it and show again.
  for (const Engine::Transform* child : object.Transform().Children())
    CollectGraphics(child->GameObject(), state, mesh);
}

}  // namespace

float Canvas::ComputeScaleFactor(Vector2 screen, Vector2 reference, float match) {
  // Written as a negated comparison so that NaN is caught along with zero and negative sizes.
  if (!(screen.x > 0) || !(screen.y > 0)) return 1;
  const bool useWidth = reference.x > 0;
  const bool useHeight = reference.y > 0;
  if (!useWidth && !useHeight) return 1;
  const float byWidth = useWidth ? std::log2(screen.x / reference.x) : 0;
  const float byHeight = useHeight ? std::log2(screen.y / reference.y) : 0;
  float t = Math::Clamp01(match);
  if (!useWidth) t = 1;
  if (!useHeight) t = 0;
  // With a 2160 x 1920 screen, a 1080 x 1920 reference and match 0.5, the logs are 1 and 0, giving
  // 2^0.5, about 1.41.
  const float scale = std::exp2(Math::Lerp(byWidth, byHeight, t));
  // A positive result keeps Size and ScreenToCanvas from dividing by zero.
  return std::isfinite(scale) && scale > 0 ? scale : 1;
}

void Canvas::Refresh() const {
  const Vector2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  // The reference and match are public fields without setters, so a change is found by comparing
  // with the values last seen.
  if (screen == seenScreen_ && referenceResolution == seenReference_ && match == seenMatch_ &&
      hasSafeArea_ == seenHasSafeArea_ && safeArea_ == seenSafeArea_)
    return;
  seenScreen_ = screen;
  seenReference_ = referenceResolution;
  seenMatch_ = match;
  seenHasSafeArea_ = hasSafeArea_;
  seenSafeArea_ = safeArea_;
  scale_ = ComputeScaleFactor(screen, referenceResolution, match);
  ++revision_;
}

uint32_t Canvas::Revision() const {
  Refresh();
  return revision_;
}

float Canvas::ScaleFactor() const {
  Refresh();
  return scale_;
}

Vector2 Canvas::ScreenSize() const {
  Refresh();
  return seenScreen_;
}

Vector2 Canvas::Size() const {
  Refresh();
  return seenScreen_ / scale_;
}

Rect Canvas::SafeArea() const {
  const Vector2 screen = ScreenSize();
  if (!hasSafeArea_) return Rect{0, 0, screen.x, screen.y};
  const Vector2 lo = glm::clamp(safeArea_.Min(), Vector2{0, 0}, screen);
  // Clamping from lo keeps the size from going negative: an area wholly right of the screen
  // becomes zero wide at its edge.
  const Vector2 hi = glm::clamp(safeArea_.Max(), lo, screen);
  return Rect::MinMax(lo, hi);
}

void Canvas::SetSafeArea(const Rect& pixels) {
  safeArea_ = pixels;
  hasSafeArea_ = true;
}

void Canvas::ResetSafeArea() {
  hasSafeArea_ = false;
  // Refresh compares the rectangle even while the flag is off.
  safeArea_ = Rect{};
}

Vector2 Canvas::ScreenToCanvas(Vector2 pixels) const {
  return pixels / ScaleFactor();
}

Vector2 Canvas::CanvasToScreen(Vector2 canvasPoint) const {
  return canvasPoint * ScaleFactor();
}

void Canvas::BuildMesh(UIMesh& mesh) const {
  CollectGraphics(GameObject(), CanvasGroup::State{}, mesh);
}

void Canvas::BuildAllMeshes(Engine::Scene& scene, UIMesh& mesh) {
  // Graphics only read the layout as they write their vertices.
  const RectTransform::Still still;
  mesh.Clear();
  for (const Canvas* canvas : RootCanvases(scene)) canvas->BuildMesh(mesh);
}

// The result is the scene's shared list, refilled by the next call, so don't hold it across one.
const std::vector<Canvas*>& Canvas::RootCanvases(Engine::Scene& scene) {
  CanvasList& list = scene.Statics<CanvasList>();
  list.roots.clear();
  for (Canvas* canvas : list.enabled) {
    if (HasCanvasAbove(*canvas)) continue;
    // Insertion keeps equal orders in the order they were enabled, and allocates nothing.
    auto at = list.roots.end();
    while (at != list.roots.begin() && (*(at - 1))->sortingOrder > canvas->sortingOrder) --at;
    // With orders 0, 2 and 5 present, another 2 steps back past the 5 only.
    list.roots.insert(at, canvas);
  }
  return list.roots;
}

void Canvas::OnEnable() {
  Scene().Statics<CanvasList>().enabled.push_back(this);
}

// Enabling again appends at the back, so the canvas then draws after others of equal order.
void Canvas::OnDisable() {
  std::erase(Scene().Statics<CanvasList>().enabled, this);
}

void Canvas::Reflect(Fields<Canvas>& f) {
  f.Field("referenceResolution", &Canvas::referenceResolution)
      .Field("match", &Canvas::match)
      .Field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace Engine
