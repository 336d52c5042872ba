/*
 * Answers whether a screen point lies over a blocking control, and places interface elements over
 * points of the world. The alignment goes from world to viewport, then to canvas units measured
 * from the canvas centre, then to the parent's space. When a step has no usable input, the element
 * keeps its position.
 */
#include "toolkit/ui/ui_utils.h"

#include <cmath>
#include <vector>

#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "toolkit/ui/ui_widgets.h"

namespace Vorn::Toolkit::UI {
namespace {

// The hit list is asked for at every touch-down; it keeps its capacity between frames.
struct HitBuffer {
  std::vector<Engine::GraphicHit> hits;
};

// Pixel position of the pivot: the rectangle's lower corner plus the pivot's share of its size.
Engine::Vector2 PivotInScreen(const Engine::RectTransform& rect) {
  const Engine::Rect r = rect.ScreenRect();
  return r.Min() + rect.Pivot() * r.Size();
}

}  // namespace

bool UIUtils::IsInputBlocked(const Engine::Vector2& screenPosition) {
  Engine::EventSystem* events = Engine::EventSystem::Current();
  Engine::Scene* scene = Engine::Scene::Current();
  // Without an event system or a scene, input counts as not blocked.
  if (!events || !scene) return false;
  std::vector<Engine::GraphicHit>& hits = scene->Statics<HitBuffer>().hits;
  events->RaycastAll(screenPosition, hits);
  // The whole list is walked, so a button blocks even when the hit before it is a graphic that
  // does not.
  for (const Engine::GraphicHit& hit : hits) {
    if (!hit.graphic) continue;
    const Engine::GameObject& object = hit.graphic->GameObject();
    if (object.GetComponent<Engine::Button>() || object.GetComponent<UIInputBlocker>()) return true;
  }
  return false;
}

void UIUtils::AlignToWorldPosition(const Engine::Vector3& world, Engine::RectTransform& element) {
  const Engine::Camera* camera = Engine::Camera::Main();
  if (!camera) return;
  const Engine::Vector3 v = camera->WorldToViewportPoint(world);
  // A point behind the camera has no meaningful place on screen. Writing the test as a negated
  // comparison also rejects a NaN depth.
  if (!(v.z > 0) || !std::isfinite(v.x) || !std::isfinite(v.y)) return;
  Engine::Canvas* canvas = element.GetCanvas();
  if (!canvas) return;
  const auto* canvasRect = canvas->GameObject().GetComponent<Engine::RectTransform>();
  if (!canvasRect) return;
  // Canvas units per pixel come from the canvas's scale: a zero or broken one would send the
  // element to infinity, so it stays where it was.
  const float scale = canvas->ScaleFactor();
  if (!(scale > 0) || !std::isfinite(scale)) return;
  const Engine::Vector2 s = canvas->Size();
  // Viewport coordinates start at a corner, so half the size is subtracted: (0.75, 0.5) on an 800
  // by 600 canvas gives (200, 0) from the centre.
  const Engine::Vector2 p = Engine::Vector2(v.x * s.x, v.y * s.y) - s * 0.5f;
  const Engine::Rect canvasPixels = canvasRect->ScreenRect();
  const Engine::Vector2 canvasCentre = canvasPixels.Min() + canvasPixels.Size() * 0.5f;
  // Offset of the parent's pivot from the canvas centre, converted from pixels to canvas units. A
  // pivot 100 pixels to the right at scale 2 gives 50, so a p.x of 200 becomes a local x of 150.
  // It stays zero when the parent has no rectangle.
  Engine::Vector2 o{0, 0};
  if (const Engine::Transform* parent = element.Transform().Parent()) {
    if (const auto* parentRect = parent->GameObject().GetComponent<Engine::RectTransform>())
      o = (PivotInScreen(*parentRect) - canvasCentre) / scale;
  }
  element.SetLocalPosition(p - o);
}

void UIUtils::AlignToWorldObject(const Engine::Transform& target, Engine::RectTransform& element) {
  AlignToWorldPosition(target.Position(), element);
}

}  // namespace Vorn::Toolkit::UI
