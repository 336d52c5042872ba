#include "toolkit/pooling/pools_manager.h"

#include <string>

#include "engine/assert.h"
#include "engine/scene.h"
#include "toolkit/pooling/scratch_frame.h"

namespace Vorn::Toolkit {
namespace {

bool IsGameRunning() {
  const Engine::Scene* scene = Engine::Scene::Current();
  return scene && scene->IsPlaying();
}

// Where a new instance under parent is born; null when there is no parent and no current scene.
Engine::Scene* SceneFor(Engine::Transform* parent) {
  return parent ? &parent->GameObject().Scene() : Engine::Scene::Current();
}

// Outside a running game (editing tools) nobody will run the end of the frame for us.
void DestroyObject(Engine::GameObject& go) {
  if (IsGameRunning())
    go.Scene().Destroy(&go);
  else
    go.Scene().DestroyImmediate(&go);
}

void CollectPooledObjects(Engine::GameObject& go, ScratchFrame<Engine::Ref<PooledObject>>& out) {
  for (const auto& c : go.Components())
    if (auto* pooled = Engine::ClassCast<PooledObject>(c.get())) out.Push(pooled);
  for (Engine::Transform* child : go.Transform().Children()) CollectPooledObjects(child->GameObject(), out);
}

}  // namespace

// ---- class operations ---------------------------------------------------------------------------

Engine::GameObject* PoolsManager::InstantiatePrefabObject(Engine::GameObject& prefab,
                                                          Engine::Transform* parent,
                                                          const Engine::Vector3& position,
                                                          const Engine::Quaternion& rotation,
                                                          bool startActive) {
  if (IsGameRunning()) {
    if (PooledObject* marker = prefab.GetComponent<PooledObject>()) {
      if (PoolsManager* manager = Instance()) {
        PooledObject* item = manager->GetObjectFromPrefab(marker, parent, position, rotation, startActive);
        return item ? &item->GameObject() : nullptr;
      }
      // Without a manager the object is still made below, as a plain copy that belongs to no pool;
      // with poolId at -1, a later ReleaseObject destroys it.
      Engine::Log::Warning(
          "Trying to instantiate a pooled object whereas ther is no PoolsManager in the scene", &prefab);
    }
  }
  Engine::Scene* scene = SceneFor(parent);
  // With neither a parent nor a current scene, the copy is made in the template's own scene.
  if (!scene) scene = &prefab.Scene();
  Engine::GameObject& copy = scene->Instantiate(prefab, parent);
  copy.Transform().SetLocalPositionAndRotation(position, rotation);
  copy.SetActive(startActive);
  return &copy;
}

void PoolsManager::ReleaseObject(Engine::GameObject* obj) {
  if (!obj) return;
  PooledObject* marker = obj->GetComponent<PooledObject>();
  PoolsManager* manager = Instance();
  // All three must hold for a put-back; an object without a marker, a manager or a pool id is
  // destroyed instead.
  if (marker && manager && marker->poolId != -1) return manager->ReleaseObject(marker);
  DestroyObject(*obj);
}

void PoolsManager::ReleasePooledObject(PooledObject* pooledObject) {
  if (!pooledObject) return;
  PoolsManager* manager = Instance();
  if (manager && pooledObject->poolId != -1) return manager->ReleaseObject(pooledObject);
  Engine::GameObject& go = pooledObject->GameObject();
  go.Scene().Destroy(&go);
}

void PoolsManager::ReleaseAllPooledChildren(Engine::Transform* parent) {
  if (!parent) return;
  ScratchFrame<Engine::Ref<PooledObject>> found(parent->GameObject().Scene());
  // Only instances in use can go back, and the pools list them: asking each whether it stands
  // under parent reads a few fields of each, where a walk of the tree would read every
  // component of a crowd of thousands once more before they go back.
  if (PoolsManager* manager = Instance()) {
    for (const auto& pool : manager->pools)
      for (const Engine::Ref<PooledObject>& ref : pool->usedObjets)
        if (PooledObject* pooled = ref.Get(); pooled && pooled->Transform().IsChildOf(*parent))
          found.Push(ref);
  } else {
    CollectPooledObjects(parent->GameObject(), found);
  }
  // Read `used` as we go: a listener of an earlier object may already have put a later one back.
  for (std::size_t i = 0; i < found.Size(); ++i) {
    PooledObject* pooled = found[i].Get();
    if (pooled && pooled->used) ReleasePooledObject(pooled);
  }
}

Engine::Coroutine PoolsManager::DelayReleaseObject(Engine::Ref<Engine::GameObject> go, float delay) {
  co_await Engine::WaitForSeconds{delay};
  // The object may be destroyed during the wait; the Ref then tests false and nothing is left to
  // release.
  if (go) ReleaseObject(go.Get());
}

// ---- instance operations ------------------------------------------------------------------------

int32_t PoolsManager::GetPrefabPoolId(const PooledObject* prefab) const {
  return prefab ? prefab->GameObject().GetInstanceID() : -1;
}

PoolsManager::Pool* PoolsManager::GetPoolFromPrefab(PooledObject* prefab) {
  if (!prefab) return nullptr;
  const int32_t id = GetPrefabPoolId(prefab);
  if (Pool* existing = GetPoolId(id)) return existing;
  auto pool = std::make_unique<Pool>();
  pool->id = id;
  pool->prefab = prefab;
  // The map holds bare pointers. They stay good while the vector grows, because each Pool is its
  // own heap block and only the unique_ptr to it moves.
  Pool* raw = pool.get();
  pools.push_back(std::move(pool));
  poolsById_[id] = raw;
  return raw;
}

PoolsManager::Pool* PoolsManager::GetPoolId(int32_t poolId) {
  auto it = poolsById_.find(poolId);
  return it == poolsById_.end() ? nullptr : it->second;
}

PooledObject* PoolsManager::GetObjectFromPrefab(PooledObject* prefab, Engine::Transform* parent,
                                                const Engine::Vector3& position,
                                                const Engine::Quaternion& rotation, bool startActive) {
  Pool* pool = GetPoolFromPrefab(prefab);
  if (!pool) return nullptr;
  PooledObject* item = nullptr;
  // Entries whose object is gone, or going at the end of this frame, are dropped on the way.
  while (!item && !pool->freeObjects.Empty()) {
    // With a destroyed object, B and C parked in that order, the first pass drops the dead entry,
    // the second takes B, and C stays parked.
    item = pool->freeObjects.Front().Get();
    pool->freeObjects.PopFront();
    if (item && item->GameObject().DestroyRequested()) item = nullptr;
  }
  if (item) {
    AddUsed(*pool, *item);
    item->Transform().SetParent(parent, false);
  } else {
    item = InstantiateObjectForPool(pool, prefab, parent, startActive);
    if (!item) return nullptr;
  }
  item->Transform().SetLocalPositionAndRotation(position, rotation);
  item->GameObject().SetActive(startActive);
  // Comes last so that listeners find the object under its parent, placed and with its final
  // active flag. For a parked instance this is also what sets used back to true.
  item->Use();
  return item;
}

PooledObject* PoolsManager::InstantiateObjectForPool(Pool* pool, PooledObject* prefab,
                                                     Engine::Transform* parent, bool startActive) {
  if (!pool || !prefab) return nullptr;
  Engine::GameObject& source = prefab->GameObject();
  // Flipping the template's own flag makes the copy be born in the wanted state, so the creation
  // hooks of an instance taken out inactive wait for its activation.
  const bool wasActive = source.ActiveSelf();
  if (wasActive != startActive) source.SetActive(startActive);
  Engine::Scene* scene = SceneFor(parent);
  if (!scene) scene = &Scene();
  PooledObject& copy = scene->Instantiate(*prefab, parent);
  // The template is shared by later copies, so its own flag is put back as soon as the copy
  // exists.
  if (source.ActiveSelf() != wasActive) source.SetActive(wasActive);
  copy.AddToPool(pool->id);
  // The count goes up after the name is made: the first three copies of a template named Crate are
  // Crate_0, Crate_1 and Crate_2.
  copy.SetName(source.Name() + "_" + std::to_string(pool->totalObjectsCount));
  AddUsed(*pool, copy);
  ++pool->totalObjectsCount;
  return &copy;
}

void PoolsManager::GrowPool(Pool* pool, PooledObject* prefab, int32_t num) {
  // Every instance made may be in use at once: the list of those in use never grows during play.
  if (pool && num > 0) pool->usedObjets.reserve(static_cast<std::size_t>(pool->totalObjectsCount + num));
  for (int32_t i = 0; i < num; ++i) {
    PooledObject* copy = InstantiateObjectForPool(pool, prefab, &Container(), false);
    if (!copy) return;
    // And all of them may be out at once: the scene's lists make room for them now.
    if (i == 0) copy->GameObject().Scene().ReserveActivations(copy->GameObject(), num);
    copy->Preload();
    ReleaseObject(copy);
  }
}

void PoolsManager::ReleaseObject(PooledObject* pooledObject) {
  if (!pooledObject) return;
  // Stops a second release of the same object, which would otherwise be parked twice and could be
  // handed to two callers.
  if (!pooledObject->used) {
    Engine::Log::Warning("Releasing a non used object", pooledObject);
    return;
  }
  Pool* pool = GetPoolId(pooledObject->poolId);
  if (!pool) {
    Engine::Log::Warning("Releasing used object but no pool found", pooledObject);
    return;
  }
  RemoveUsed(*pool, *pooledObject);
  pool->freeObjects.PushBack(pooledObject);
  pooledObject->GameObject().SetActive(false);
  pooledObject->Transform().SetParent(&Container(), false);
  // Told last, so listeners run when the object is already parked and inactive; used turns false
  // in this call.
  pooledObject->Release();
}

void PoolsManager::Clear() {
  // With poolId -1 first, the instances' destruction hooks neither warn nor touch the pools.
  auto discard = [](const Engine::Ref<PooledObject>& ref) {
    // An entry whose object is already gone reads as null and needs no more work.
    PooledObject* item = ref.Get();
    if (!item) return;
    item->RemoveFromPool();
    item->usedSlot_ = -1;
    DestroyObject(item->GameObject());
  };
  for (const auto& pool : pools) {
    for (std::size_t i = 0; i < pool->freeObjects.Size(); ++i) discard(pool->freeObjects[i]);
    for (const auto& ref : pool->usedObjets) discard(ref);
    pool->totalObjectsCount = 0;
    pool->freeObjects.Clear();
    pool->usedObjets.clear();
  }
}

void PoolsManager::SaveCurrentToPreloading() {
  preloadPrefabs.clear();
  // The total counts copies made, and a release does not lower it: a pool that made 12 saves a
  // preload count of 12, however many are parked now.
  for (const auto& pool : pools) preloadPrefabs.push_back({pool->prefab, pool->totalObjectsCount});
}

// Starts from empty pools and fills them in the order of the list. A template listed twice shares
// one pool and its counts add up: entries of 3 and 5 park 8 instances.
void PoolsManager::AwakeInstance() {
  pools.clear();
  poolsById_.clear();
  for (std::size_t i = 0; i < preloadPrefabs.size(); ++i) {
    PooledObject* prefab = preloadPrefabs[i].prefab.Get();
    if (!prefab) {
      Engine::Log::Warning("Preloading skipped an entry without a prefab", this);
      continue;
    }
    GrowPool(GetPoolFromPrefab(prefab), prefab, preloadPrefabs[i].preloadCount);
  }
}

void PoolsManager::OnApplicationQuit() {
  Clear();
}
// If OnApplicationQuit has already run, the lists are empty and this second Clear finds nothing to
// destroy.
void PoolsManager::OnDestroy() {
  Clear();
}

// ---- private ------------------------------------------------------------------------------------

Engine::Transform& PoolsManager::Container() {
  Engine::Transform* container = poolsContainer.Get();
  return container ? *container : Transform();
}

void PoolsManager::AddUsed(Pool& pool, PooledObject& item) {
  // The slot is the size before the append: with 4 entries in the list, the new one gets slot 4.
  item.usedSlot_ = static_cast<int32_t>(pool.usedObjets.size());
  pool.usedObjets.emplace_back(&item);
}

// Removes in constant time by moving the last entry into the gap. Taking B out of A, B, C, D
// copies D to slot 1, records 1 on D and drops the tail, leaving A, D, C; the order of the list
// therefore carries no meaning.
void PoolsManager::RemoveUsed(Pool& pool, PooledObject& item) {
  auto& used = pool.usedObjets;
  // A slot of -1 becomes the largest size_t, so an item that is not listed fails the range check
  // below and the list stays untouched.
  const auto slot = static_cast<std::size_t>(item.usedSlot_);
  item.usedSlot_ = -1;
  // Only this manager files instances in use, each at the slot it remembers.
  const bool listed = slot < used.size() && used[slot].Get() == &item;
  TC_ASSERT(listed, "an instance in use sits at its slot of its pool's used list");
  if (!listed) return;
  if (slot + 1 != used.size()) {
    used[slot] = used.back();
    // The entry moved may refer to an object already destroyed, which has no slot left to update.
    if (PooledObject* moved = used[slot].Get()) moved->usedSlot_ = static_cast<int32_t>(slot);
  }
  used.pop_back();
}

void PoolsManager::Forget(PooledObject& dying) {
  Pool* pool = GetPoolId(dying.poolId);
  if (!pool) return;
  // The used flag tells which list holds the object. One in use leaves through its slot; a parked
  // one keeps no index, so the queue is searched from the front. The total is not lowered, so
  // later copies do not repeat its number.
  if (dying.used) return RemoveUsed(*pool, dying);
  for (std::size_t i = 0; i < pool->freeObjects.Size(); ++i) {
    if (pool->freeObjects[i].Get() == &dying) return pool->freeObjects.Erase(i);
  }
}

}  // namespace Vorn::Toolkit
