#include "engine/game_object.h"

#include <array>
#include <string>

#include "engine/log.h"
#include "engine/scene.h"

namespace Engine {
namespace {

// Names of objects gone, kept with their memory for the next objects made: a name longer than
// a string holds in place (10 characters in the browser's build, 15 natively) would otherwise
// take the heap for each new sound. Never destroyed: objects may go after any other static.
struct SpareNames {
  std::array<std::string, 64> names;
  std::size_t count = 0;
};
SpareNames& Spares() {
  static SpareNames& spares = *new SpareNames;
  return spares;
}

}  // namespace

GameObject::GameObject(Engine::Scene& scene) : scene_(&scene) {
  SpareNames& spares = Spares();
  if (spares.count > 0) {
    name_ = std::move(spares.names[--spares.count]);
    name_.clear();
  }
  auto transform = std::make_unique<Engine::Transform>();
  transform_ = transform.get();
  transform->gameObject_ = this;
  transform->transform_ = transform.get();
  transform->type_ = &ComponentTypeOf<Engine::Transform>();
  // Room for the transform and three components at once: an object made during play (a sound,
  // an effect) grows its list once, not three times.
  components_.reserve(4);
  components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
  SpareNames& spares = Spares();
  if (name_.capacity() > std::string().capacity() && spares.count < spares.names.size())
    spares.names[spares.count++] = std::move(name_);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  const Engine::Transform* parent = transform_->Parent();
  const bool parentActive = !parent || parent->GameObject().ActiveInHierarchy();
  // Under an inactive parent the object's effective state cannot change, so only its own flag is
  // stored.
  if (!parentActive) return;
  if (active)
    scene_->ActivateHierarchy(*this);
  else
    scene_->DeactivateHierarchy(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component, const ComponentType* type, uint32_t hooks) {
  Component& c = *component;
  c.gameObject_ = this;
  c.transform_ = transform_;
  c.type_ = type;
  c.hooks_ = hooks;
  components_.push_back(std::move(component));
  scene_->OnComponentAttached(c);
}

Component* GameObject::AddComponent(const ComponentType& type) {
  if (!type.create) {
    Log::Error("Cannot add a component of type " + type.name);
    return nullptr;
  }
  auto component = type.create();
  Component* raw = component.get();
  Attach(std::move(component), &type, type.hooks);
  return raw;
}

void GameObject::RequestDestroy() {
  scene_->Destroy(this);
}

}  // namespace Engine
