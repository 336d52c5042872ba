#pragma once
// Components that keep one template instance under themselves.
//
//   GenericPrefabSpawner<T> — spawns prefab (a component class T on a template's root) under
//                             its own object at creation, and again whenever its pooled object
//                             is taken out; cleans up when that object is put back
//   PrefabSpawner           — the concrete spawner; its template is referenced through the
//                             template root's Transform
//
// Spawned instances go through PoolsManager::InstantiatePrefab, so pooled templates are reused.
// Clean puts back (or destroys) every direct child of the spawner, not only its own instance:
// whatever sits under a spawner belongs to it.

#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/transform.h"
#include "toolkit/pooling/pooled_object_listener.h"
#include "toolkit/pooling/pools_manager.h"
#include "toolkit/pooling/scratch_frame.h"

namespace Vorn::Toolkit {

template <class T>
class GenericPrefabSpawner : public Engine::Component, public PooledObjectListener {
 public:
  Engine::Ref<T> prefab;  // designer setting

  static void Reflect(Engine::Fields<GenericPrefabSpawner<T>>& f) {
    f.Field("prefab", &GenericPrefabSpawner::prefab);
  }

  void Awake() override { Spawn(); }

  void Spawn();
  void Clean();
  void RecursiveSpawn() { RecursiveSpawn(&GameObject()); }
  // Spawns root's own spawner, then recurses into every spawner below it (active objects,
  // depth-first, gathered after root's spawn). A spawner two or more levels down is therefore
  // spawned once per level; each spawn cleans the previous instance, so only the last stays.
  static void RecursiveSpawn(Engine::GameObject* root);

  void OnRelease() override { Clean(); }
  void OnReset() override { Spawn(); }
  virtual void OnSpawned() {}

 protected:
  Engine::Ref<T> instance;
};

class PrefabSpawner : public GenericPrefabSpawner<Engine::Transform> {
 public:
  static void Reflect(Engine::Fields<PrefabSpawner>& f) {
    f.Inherit<GenericPrefabSpawner<Engine::Transform>>();
  }
};

template <class T>
void GenericPrefabSpawner<T>::Spawn() {
  if (!prefab) return;
  Clean();
  // The all-zero rotation is what every caller of InstantiatePrefab passes; the placement that
  // counts is set below, once the instance is ours.
  T* spawned = PoolsManager::InstantiatePrefab(prefab.Get(), &Transform(), Engine::Vector3(0.0f),
                                               Engine::Quaternion(0, 0, 0, 0), false);
  instance = spawned;
  if (!spawned) return;
  // Through Component: when T is Transform itself, T::Transform names its constructor.
  Engine::Component& component = *spawned;
  Engine::Transform& placement = component.Transform();
  placement.SetLocalPositionAndRotation(Engine::Vector3(0.0f), Engine::Math::Identity());
  placement.SetLocalScale(Engine::Vector3(1.0f));
  component.GameObject().SetActive(true);
  OnSpawned();
}

template <class T>
void GenericPrefabSpawner<T>::Clean() {
  if (Engine::Component* current = instance.Get(); current && current->Transform().Parent() == &Transform()) {
    PoolsManager::ReleaseObject(&current->GameObject());
    instance = nullptr;
  }
  ScratchFrame<Engine::Ref<Engine::GameObject>> children(Scene());
  for (Engine::Transform* child : Transform().Children()) children.Push(&child->GameObject());
  for (std::size_t i = 0; i < children.Size(); ++i)
    if (Engine::GameObject* child = children[i].Get()) PoolsManager::ReleaseObject(child);
}

template <class T>
void GenericPrefabSpawner<T>::RecursiveSpawn(Engine::GameObject* root) {
  if (!root) return;
  if (PrefabSpawner* own = root->GetComponent<PrefabSpawner>()) own->Spawn();
  std::vector<PrefabSpawner*> found;
  root->GetComponentsInChildren(found, false);
  const std::vector<Engine::Ref<PrefabSpawner>> spawners(found.begin(), found.end());
  for (const auto& ref : spawners) {
    PrefabSpawner* spawner = ref.Get();
    if (spawner && &spawner->GameObject() != root) RecursiveSpawn(&spawner->GameObject());
  }
}

}  // namespace Vorn::Toolkit
