#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/class_cast.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace Engine {
namespace {

struct EventSystemList {
  std::vector<EventSystem*> enabled;
};

// Front to back below object: children from the last to the first (each with its own subtree
// first), then the object's own graphics from the last to the first. False once firstOnly has
// its hit.
bool CollectHits(GameObject& object, CanvasGroup::State state, Vector2 point, Canvas& canvas, bool firstOnly,
                 std::vector<GraphicHit>& out) {
  if (!object.ActiveInHierarchy()) return true;
  state = CanvasGroup::Apply(state, object);
  // Nothing below a group that stops raycasts can be hit, unless a group below ignores it.
  const auto& children = object.Transform().Children();
  for (std::size_t i = children.size(); i-- > 0;)
    if (!CollectHits(children[i]->GameObject(), state, point, canvas, firstOnly, out)) return false;
  if (!state.blocksRaycasts) return true;
  const auto& components = object.Components();
  for (std::size_t i = components.size(); i-- > 0;) {
    auto* graphic = ClassCast<Graphic>(components[i].get());
    if (!graphic || !graphic->Enabled() || !graphic->raycastTarget || !graphic->Contains(point)) continue;
    out.push_back(GraphicHit{graphic, &canvas});
    if (firstOnly) return false;
  }
  return true;
}

template <class Handler>
bool HasHandler(const GameObject& object) {
  for (const auto& c : object.Components())
    if (ClassCast<Handler>(c.get()) && c->IsActiveAndEnabled()) return true;
  return false;
}

// The object itself or its nearest ancestor with an active, enabled handler.
template <class Handler>
GameObject* FindHandler(GameObject* from) {
  for (Engine::Transform* t = from ? &from->Transform() : nullptr; t; t = t->Parent())
    if (HasHandler<Handler>(t->GameObject())) return &t->GameObject();
  return nullptr;
}

// Every active, enabled handler on the object. Indexes rather than iterators: a handler may
// add components to its own object.
template <class Handler, class Call>
void Execute(GameObject* object, Call call) {
  if (!object) return;
  for (std::size_t i = 0; i < object->Components().size(); ++i) {
    Component* c = object->Components()[i].get();
    if (auto* handler = ClassCast<Handler>(c); handler && c->IsActiveAndEnabled()) call(*handler);
  }
}

}  // namespace

EventSystem* EventSystem::Current() {
  Engine::Scene* scene = Engine::Scene::Current();
  if (!scene) return nullptr;
  const auto& list = scene->Statics<EventSystemList>().enabled;
  return list.empty() ? nullptr : list.front();
}

void EventSystem::RaycastAll(Vector2 screenPoint, std::vector<GraphicHit>& out) {
  out.clear();
  const std::vector<Canvas*>& canvases = Canvas::RootCanvases(Scene());
  for (std::size_t i = canvases.size(); i-- > 0;)
    CollectHits(canvases[i]->GameObject(), CanvasGroup::State{}, screenPoint, *canvases[i], false, out);
}

Graphic* EventSystem::Raycast(Vector2 screenPoint) {
  hits_.clear();
  const std::vector<Canvas*>& canvases = Canvas::RootCanvases(Scene());
  for (std::size_t i = canvases.size(); i-- > 0;) {
    if (!CollectHits(canvases[i]->GameObject(), CanvasGroup::State{}, screenPoint, *canvases[i], true, hits_))
      break;
  }
  return hits_.empty() ? nullptr : hits_.front().graphic;
}

bool EventSystem::IsPointerOverUI() {
  if (Input::TouchCount() == 0) return false;
  return IsOverUI(Input::GetTouch(0).position);
}

Engine::GameObject* EventSystem::HitObject(Vector2 screenPoint) {
  Graphic* graphic = Raycast(screenPoint);
  return graphic ? &graphic->GameObject() : nullptr;
}

void EventSystem::Process(const Touch& touch) {
  if (touch.fingerId < 0) {
    if (tracking_) End(Touch{0, lastPosition_, {0, 0}, TouchPhase::Canceled}, true);
    return;
  }
  switch (touch.phase) {
    case TouchPhase::Began:
      if (tracking_) End(Touch{0, lastPosition_, {0, 0}, TouchPhase::Canceled}, true);
      Begin(touch);
      break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      if (tracking_) Move(touch);
      break;
    case TouchPhase::Ended:
      if (tracking_) End(touch, false);
      break;
    case TouchPhase::Canceled:
      if (tracking_) End(touch, true);
      break;
  }
}

void EventSystem::Begin(const Touch& touch) {
  tracking_ = true;
  dragging_ = false;
  eligibleForClick_ = true;
  pressPosition_ = lastPosition_ = touch.position;
  Engine::GameObject* hit = HitObject(touch.position);
  Engine::GameObject* down = FindHandler<IPointerDownHandler>(hit);
  // Recorded before any handler runs: a handler may switch this system off, which ends the
  // press it has to know about.
  pressed_ = down ? down : FindHandler<IPointerClickHandler>(hit);
  drag_ = FindHandler<IDragHandler>(hit);
  const PointerEventData event{touch.position, {0, 0}, pressPosition_, hit};
  Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(event); });
}

void EventSystem::Move(const Touch& touch) {
  const Vector2 delta = touch.position - lastPosition_;
  lastPosition_ = touch.position;
  Engine::GameObject* drag = drag_.Get();
  if (!drag) return;
  const PointerEventData event{touch.position, delta, pressPosition_, HitObject(touch.position)};
  if (!dragging_) {
    if (glm::length(touch.position - pressPosition_) < dragThreshold) return;
    dragging_ = true;
    // A drag that belongs to another object (a scrolling list under a button) takes the touch
    // from the press: the button lets go and will not click.
    Engine::GameObject* pressed = pressed_.Get();
    if (pressed != drag) {
      pressed_ = nullptr;
      eligibleForClick_ = false;
      Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(event); });
    }
    Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(event); });
  }
  if (delta != Vector2{0, 0}) Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(event); });
}

void EventSystem::End(const Touch& touch, bool canceled) {
  // Taken over and cleared first, so a handler that switches this system off cannot end the
  // same touch twice.
  Engine::GameObject* pressed = pressed_.Get();
  Engine::GameObject* drag = dragging_ ? drag_.Get() : nullptr;
  const bool eligible = eligibleForClick_ && !canceled;
  pressed_ = nullptr;
  drag_ = nullptr;
  tracking_ = dragging_ = eligibleForClick_ = false;

  Engine::GameObject* hit = canceled ? nullptr : HitObject(touch.position);
  const PointerEventData event{touch.position, touch.position - lastPosition_, pressPosition_, hit};
  Ref<Engine::GameObject> pressedRef(pressed);
  Ref<Engine::GameObject> dragRef(drag);
  Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(event); });
  if (eligible && pressedRef && FindHandler<IPointerClickHandler>(hit) == pressedRef.Get())
    Execute<IPointerClickHandler>(pressedRef.Get(),
                                  [&](IPointerClickHandler& h) { h.OnPointerClick(event); });
  Execute<IEndDragHandler>(dragRef.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(event); });
}

void EventSystem::Update() {
  // With two systems enabled the touch would be delivered twice; only the first one works.
  const auto& enabled = Scene().Statics<EventSystemList>().enabled;
  if (enabled.empty() || enabled.front() != this) return;
  Process(Input::TouchCount() > 0 ? Input::GetTouch(0) : Touch{});
}

void EventSystem::OnEnable() {
  Scene().Statics<EventSystemList>().enabled.push_back(this);
}

void EventSystem::OnDisable() {
  std::erase(Scene().Statics<EventSystemList>().enabled, this);
  if (tracking_) End(Touch{0, lastPosition_, {0, 0}, TouchPhase::Canceled}, true);
}

void EventSystem::Reflect(Fields<EventSystem>& f) {
  f.Field("dragThreshold", &EventSystem::dragThreshold);
}

}  // namespace Engine
