#pragma once
// One pool of reusable scene objects per template.
//
//   PoolsManager                — the scene singleton that owns every pooled instance
//   PoolsManager::Pool          — the parked and the in-use instances of one template
//   PoolsManager::PreloadPrefab — a template and how many instances to create at start-up
//   InstantiatePrefab / ReleaseObject / ReleasePooledObject / ReleaseAllPooledChildren /
//   DelayReleaseObject          — class operations: the one way to create and remove an object
//                                 whose template may be pooled; callers need not know which
//
// A template is pooled when its root carries a PooledObject. Its instances are taken out of the
// pool (oldest parked first) and put back, deactivated under poolsContainer, instead of being
// created and destroyed; templates without the marker are instantiated and destroyed normally.
//
// House rules settled here:
//   - "The game is running" means the current scene exists and is playing. New instances are
//     created in their parent's scene, or in the current scene when they have no parent.
//   - Pool ids are the template root's instance id; pools keep their creation order, which
//     SaveCurrentToPreloading writes back.
//   - Preloading runs when the manager is created (AwakeInstance).
//   - Parked instances live under poolsContainer; when it is empty they live under the
//     manager's own object.
//   - A warm pool takes out and puts back without touching the heap: parked instances sit in a
//     ring queue, in-use ones in a vector they leave by swap-remove (each instance remembers
//     its slot), and tree walks use per-scene scratch memory.

#include <cstdint>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/coroutine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/transform.h"
#include "toolkit/pooling/pooled_object.h"
#include "toolkit/pooling/ring_queue.h"
#include "toolkit/pooling/unique_instance.h"

namespace Vorn::Toolkit {

class PoolsManager : public UniqueInstance<PoolsManager> {
 public:
  struct PreloadPrefab {
    Engine::Ref<PooledObject> prefab;
    int32_t preloadCount = 0;

    static void Reflect(Engine::Fields<PreloadPrefab>& f) {
      f.Field("prefab", &PreloadPrefab::prefab)
          .Field("preloadCount", &PreloadPrefab::preloadCount, Engine::DesignerLimits::kObjectsPerSetting);
    }
  };

  struct Pool {
    int32_t id = -1;
    Engine::Ref<PooledObject> prefab;
    RingQueue<Engine::Ref<PooledObject>> freeObjects;  // front = parked the longest
    std::vector<Engine::Ref<PooledObject>> usedObjets;
    int32_t totalObjectsCount = 0;  // since the last Clear; numbers the instance names
  };

  // Designer settings.
  Engine::Ref<Engine::Transform> poolsContainer;
  std::vector<PreloadPrefab> preloadPrefabs;

  static void Reflect(Engine::Fields<PoolsManager>& f) {
    f.Field("poolsContainer", &PoolsManager::poolsContainer)
        .Field("preloadPrefabs", &PoolsManager::preloadPrefabs);
  }

  // ---- class operations ----------------------------------------------------------------------

  // An instance of prefab under parent, at the given local placement, with the given active
  // flag; from the pool when the template is pooled and the game is running. T is a component
  // class on the template's root, or GameObject for the root itself.
  template <class T>
  static T* InstantiatePrefab(T* prefab, Engine::Transform* parent, const Engine::Vector3& position,
                              const Engine::Quaternion& rotation, bool startActive);
  // Puts a pooled object back; destroys any other (at the end of the frame while the game runs,
  // at once when it does not).
  static void ReleaseObject(Engine::GameObject* obj);
  static void ReleasePooledObject(PooledObject* pooledObject);
  // Every pooled object in use on parent or below it, inactive ones included, goes back; nested
  // pooled objects go back on their own and end up directly under poolsContainer.
  static void ReleaseAllPooledChildren(Engine::Transform* parent);
  // Waits delay seconds of game time, then ReleaseObject; run it on a component of your choice.
  static Engine::Coroutine DelayReleaseObject(Engine::Ref<Engine::GameObject> go, float delay);

  // ---- instance operations -------------------------------------------------------------------

  int32_t GetPrefabPoolId(const PooledObject* prefab) const;
  // Creates the pool on first use; null only for an empty template.
  Pool* GetPoolFromPrefab(PooledObject* prefab);
  Pool* GetPoolId(int32_t poolId);
  PooledObject* GetObjectFromPrefab(PooledObject* prefab, Engine::Transform* parent,
                                    const Engine::Vector3& position, const Engine::Quaternion& rotation,
                                    bool startActive);
  // A new instance, counted as in use; its listeners are not told (GetObjectFromPrefab does).
  PooledObject* InstantiateObjectForPool(Pool* pool, PooledObject* prefab, Engine::Transform* parent,
                                         bool startActive);
  void GrowPool(Pool* pool, PooledObject* prefab, int32_t num);
  void ReleaseObject(PooledObject* pooledObject);
  // Destroys every instance of every pool; the pools themselves stay.
  void Clear();
  // Editing command: preload next time as many instances as this run needed.
  void SaveCurrentToPreloading();

  const std::vector<std::unique_ptr<Pool>>& Pools() const { return pools; }

  void AwakeInstance() override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  friend class PooledObject;

  static Engine::GameObject* InstantiatePrefabObject(Engine::GameObject& prefab, Engine::Transform* parent,
                                                     const Engine::Vector3& position,
                                                     const Engine::Quaternion& rotation, bool startActive);
  Engine::Transform& Container();
  static void AddUsed(Pool& pool, PooledObject& item);
  static void RemoveUsed(Pool& pool, PooledObject& item);
  // A pooled object is being destroyed without having been released.
  void Forget(PooledObject& dying);

  std::vector<std::unique_ptr<Pool>> pools;  // in creation order
  std::unordered_map<int32_t, Pool*> poolsById_;
};

template <class T>
T* PoolsManager::InstantiatePrefab(T* prefab, Engine::Transform* parent, const Engine::Vector3& position,
                                   const Engine::Quaternion& rotation, bool startActive) {
  if (!prefab) {
    Engine::Log::Warning("Trying to instantiate an empty prefab");
    return nullptr;
  }
  if constexpr (std::is_same_v<T, Engine::GameObject>) {
    return InstantiatePrefabObject(*prefab, parent, position, rotation, startActive);
  } else {
    Engine::GameObject* copy =
        InstantiatePrefabObject(prefab->GameObject(), parent, position, rotation, startActive);
    return copy ? copy->GetComponent<T>() : nullptr;
  }
}

}  // namespace Vorn::Toolkit
