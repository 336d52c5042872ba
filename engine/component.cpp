/*
 * Component keeps only its own flags and forwards the rest to its object or, through it, to the
 * scene. The object and transform pointers start null and must be set before these methods are
 * called.
 */
#include "engine/component.h"

#include "engine/game_object.h"
#include "engine/scene.h"

namespace Engine {

Transform& Component::Transform() const {
  return *transform_;
}
Scene& Component::Scene() const {
  return gameObject_->Scene();
}
const std::string& Component::Name() const {
  return gameObject_->Name();
}
void Component::SetName(std::string name) {
  gameObject_->SetName(std::move(name));
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && gameObject_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (!CanDisable() || enabled_ == enabled) return;
  enabled_ = enabled;
  // Outside play, on an inactive object or before Awake, only the flag changes and the scene is
  // not told.
  if (!gameObject_->Scene().IsPlaying() || !gameObject_->ActiveInHierarchy() || !awoken_) return;
  if (enabled)
    gameObject_->Scene().EnableComponent(*this);
  else
    gameObject_->Scene().DisableComponent(*this);
}

// Returns 0 when refused; the sequence, taken by value, is then freed unrun on return.
CoroutineId Component::StartCoroutine(Coroutine sequence) {
  Engine::Scene& scene = gameObject_->Scene();
  // A sequence cannot start on an inactive object: deactivation is what stops an object's
  // sequences, so one started there would never be stopped by it.
  if (!scene.IsPlaying() || !gameObject_->ActiveInHierarchy()) return 0;
  return scene.Coroutines().Start(*this, std::move(sequence), scene.GetClock());
}

void Component::StopCoroutine(CoroutineId id) {
  gameObject_->Scene().Coroutines().Stop(id);
}
void Component::StopAllCoroutines() {
  gameObject_->Scene().Coroutines().StopAllOf(*this);
}

void Component::RequestDestroy() {
  gameObject_->Scene().Destroy(this);
}

}  // namespace Engine
