#include "engine/ui/canvas_group.h"

#include "engine/class_cast.h"
#include "engine/game_object.h"

namespace Engine {

CanvasGroup::State CanvasGroup::Apply(const State& above, const Engine::GameObject& object) {
  State state = above;
  for (const auto& c : object.Components()) {
    const auto* group = ClassCast<CanvasGroup>(c.get());
    if (!group || !group->Enabled()) continue;
    if (group->ignoreParentGroups) state = State{};
    state.alpha *= group->alpha;
    state.interactable = state.interactable && group->interactable;
    state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
  }
  return state;
}

CanvasGroup::State CanvasGroup::Resolve(const Engine::GameObject& object) {
  // Groups above an ignoring group do not count, so find the highest one that counts first.
  const Engine::Transform* top = &object.Transform();
  for (const Engine::Transform* t = top; t; t = t->Parent()) {
    top = t;
    bool ignores = false;
    for (const auto& c : t->GameObject().Components()) {
      const auto* group = ClassCast<CanvasGroup>(c.get());
      if (group && group->Enabled() && group->ignoreParentGroups) ignores = true;
    }
    if (ignores) break;
  }
  // Then multiply downwards from there; the product does not depend on the order, but the
  // walk reuses Apply so both directions agree.
  State state;
  for (const Engine::Transform* t = &object.Transform();; t = t->Parent()) {
    const State own = Apply(State{}, t->GameObject());
    state.alpha *= own.alpha;
    state.interactable = state.interactable && own.interactable;
    state.blocksRaycasts = state.blocksRaycasts && own.blocksRaycasts;
    if (t == top) break;
  }
  return state;
}

void CanvasGroup::Reflect(Fields<CanvasGroup>& f) {
  f.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace Engine
