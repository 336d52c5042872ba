#pragma once
// A component: behaviour attached to a scene object and called by the engine at fixed moments.
//
// Hooks, in the order a frame calls them (see Scene::Frame):
//   Awake        once, when the object is first active in a playing scene (enabled or not)
//   OnEnable     each time the component becomes enabled on an active object
//   Start        once, before the component's first per-frame or physics hook
//   FixedUpdate  every physics step
//   Update       every frame
//   LateUpdate   every frame, after all Updates and timed sequences
//   OnDisable    when disabled, deactivated, or before destruction
//   OnDestroy    when destroyed (only if Awake ran)
//   OnApplicationQuit / Pause / Focus — application life cycle
//   OnCollision* / OnTrigger*  — contacts after each physics step (engine/physics/physics.h)
// Only the hooks a class overrides cost anything per frame: the scene keeps a list per hook and
// registers a component only in the lists of hooks its class overrides.
//
// The template lookups (GetComponent<T> and friends) are defined in engine/game_object.h;
// include that, or engine/engine.h.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/coroutine.h"
#include "engine/object.h"

namespace Engine {

class GameObject;
class Transform;
class Scene;
class Collider;
struct Collision;
struct ComponentType;

namespace HookBits {
enum : uint32_t { Update = 1u << 0, FixedUpdate = 1u << 1, LateUpdate = 1u << 2 };
}

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  Engine::GameObject& GameObject() const { return *gameObject_; }
  Engine::Transform& Transform() const;
  Engine::Scene& Scene() const;
  const std::string& Name() const override;
  void SetName(std::string name) override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

  CoroutineId StartCoroutine(Coroutine sequence);
  void StopCoroutine(CoroutineId id);
  void StopAllCoroutines();

  void RequestDestroy() override;
  const ComponentType* Type() const { return type_; }

  // Engine hooks; override what the component needs.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  // Contacts, delivered after each physics step whether or not the component is enabled.
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}

  virtual bool CanDisable() const { return true; }
  // Room in the lists this kind joins when enabled (a renderer's, a collider's) for count more
  // of it enabled at once in scene; Scene::ReserveActivations calls it.
  virtual void ReserveRoom(Engine::Scene& /*scene*/, std::size_t /*count*/) {}

 private:
  friend class Engine::GameObject;
  friend class Engine::Scene;
  friend class CoroutineScheduler;

  Engine::GameObject* gameObject_ = nullptr;
  // An object's Transform never changes: keeping it here saves a hop on every placement read,
  // which the crowd does thousands of times a frame.
  Engine::Transform* transform_ = nullptr;
  const ComponentType* type_ = nullptr;
  uint32_t hooks_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableDelivered_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroyRequested_ = false;
  int32_t coroutineCount_ = 0;
  int32_t listSlot_[3] = {-1, -1, -1};
};

// Which per-frame hooks T overrides, found at compile time from the member pointers' types.
template <class T>
constexpr uint32_t HookMaskOf() {
  uint32_t mask = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= HookBits::Update;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
    mask |= HookBits::FixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
    mask |= HookBits::LateUpdate;
  return mask;
}

}  // namespace Engine
