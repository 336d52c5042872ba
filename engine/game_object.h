#pragma once
// A scene object: a name, an active flag, a Transform and an ordered list of components.
//
// Objects are created by a Scene (CreateGameObject, Instantiate) and owned by it; code holds
// them through Ref<GameObject>. Destroy() takes effect at the end of the frame.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/class_cast.h"
#include "engine/component.h"
#include "engine/registry.h"
#include "engine/transform.h"

namespace Engine {

// An object's components, the transform first; in recycled memory, since objects come and go
// during play.
using ComponentList = std::vector<std::unique_ptr<Component>, RecycledAllocator<std::unique_ptr<Component>>>;

class GameObject final : public Object {
 public:
  ~GameObject() override;

  Engine::Transform& Transform() const { return *transform_; }
  Engine::Scene& Scene() const { return *scene_; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  int32_t Layer() const { return layer_; }
  void SetLayer(int32_t layer) { layer_ = layer; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component), &ComponentTypeOf<T>(), HookMaskOf<T>());
    return ref;
  }
  // Adds a component of a registered type by its asset name; nothing when unknown.
  Component* AddComponent(const ComponentType& type);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = ClassCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (auto* t = ClassCast<T>(c.get())) out.push_back(t);
  }
  // Depth-first from this object, itself first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  // This object, then its ancestors.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  const ComponentList& Components() const { return components_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }

  void RequestDestroy() override;
  bool DestroyRequested() const { return destroyRequested_; }

  const std::string& Name() const override { return name_; }
  // Into the name's own memory when it fits: an object made during play (every sound is one)
  // starts with the memory of a name whose object is gone, so naming it takes nothing from the
  // heap. (A move would give that memory up for the argument's, in the browser's build even for
  // a short name.)
  void SetName(std::string name) override {
    if (name.size() <= name_.capacity())
      name_.assign(name);
    else
      name_ = std::move(name);
  }
  void AssignName(std::string_view name) { name_.assign(name); }

 private:
  friend class Engine::Scene;
  friend class Engine::Transform;
  friend class Component;
  explicit GameObject(Engine::Scene& scene);

  void Attach(std::unique_ptr<Component> component, const ComponentType* type, uint32_t hooks);

  Engine::Scene* scene_;
  Engine::Transform* transform_ = nullptr;
  ComponentList components_;
  int32_t layer_ = 0;
  int32_t storeIndex_ = -1;  // position in the scene's object store
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyRequested_ = false;
  std::string name_;  // last: walks over a scene read the fields above, seldom the name
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Engine::Transform* child : transform_->Children())
    if (T* t = child->GameObject().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  GetComponents(out);
  for (Engine::Transform* child : transform_->Children())
    child->GameObject().GetComponentsInChildren(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const Engine::Transform* t = transform_; t; t = t->Parent()) {
    const Engine::GameObject& go = t->GameObject();
    if (!includeInactive && !go.ActiveInHierarchy()) continue;
    if (T* found = go.GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T>
void Component::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  gameObject_->GetComponentsInChildren(out, includeInactive);
}

}  // namespace Engine
