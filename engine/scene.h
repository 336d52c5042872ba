#pragma once
// A scene: owns every scene object, runs the frame, and holds class-wide state.
//
//   CreateGameObject / Instantiate / Destroy  — object lifetime (destruction at end of frame)
//   FindObjectOfType<T>                        — first component of a type, roots in order
//   Frame(dt)                                  — advances exactly one frame (see below)
//   Statics<T>()                               — class-wide state that lives and dies with the
//                                                scene (singleton slots, throttles, ...)
//   AddSystem                                  — physics, input, rendering and audio plug in here
//
// One frame: clock; systems' BeginFrame (input); pending Starts; physics steps (each:
// FixedUpdate hooks, systems' PhysicsStep, which simulates and delivers contacts); pending
// Starts; Update hooks; timed sequences; LateUpdate hooks; systems' Render; end-of-frame
// sequences; deferred destructions.
//
// Several scenes may exist (the asset store keeps templates in one that never plays), but only
// the current one is reached by the static helpers (Time, Random, singletons).

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/coroutine_scheduler.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/time.h"

namespace Engine {

class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  virtual void BeginFrame(Scene&) {}
  virtual void PhysicsStep(Scene&, float /*step*/) {}
  virtual void Render(Scene&) {}
};

struct SceneOptions {
  bool playing = true;     // false: a store of templates, no hooks are ever called
  int32_t randomSeed = 0;  // seed of the scene's global generator
};

class Scene {
 public:
  explicit Scene(SceneOptions options = {});
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  static Scene* Current();
  void MakeCurrent();
  bool IsPlaying() const { return options_.playing; }

  GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
  // A deep copy of original (any scene's object, a template included) under parent, keeping the
  // original's local placement. References inside the copied tree point into the copy.
  GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
  template <class T>
  T& Instantiate(const T& originalComponent, Transform* parent = nullptr);

  // Room for count more live copies of sample's hierarchy, so that the lists behind them grow
  // now, in the warm-up, rather than in the frame that first has that many out. Rooms add up.
  //   ReserveActivations — copies that exist inactive (a pool's): the hook lists, the starts
  //   ReserveCopies      — copies yet to be made (short-lived objects): also the object list
  void ReserveActivations(const GameObject& sample, int32_t count) { Reserve(sample, count, false); }
  void ReserveCopies(const GameObject& sample, int32_t count) { Reserve(sample, count, true); }

  void Destroy(Object* object);           // end of frame (at once in a scene that does not play)
  void DestroyImmediate(Object* object);  // tooling only

  const TransformList& Roots() const { return roots_; }
  int ObjectCount() const { return static_cast<int>(objects_.size()); }

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;

  void Frame(float unscaledDeltaTime);
  // Delivers OnApplicationQuit once; the destructor calls it too.
  void Quit();
  void SetPaused(bool paused);
  void SetFocused(bool focused);

  Clock& GetClock() { return clock_; }
  const Clock& GetClock() const { return clock_; }
  SeededRandom& GlobalRandom() { return random_; }
  CoroutineScheduler& Coroutines() { return coroutines_; }

  void AddSystem(SceneSystem* system);
  void RemoveSystem(SceneSystem* system);

  template <class T>
  T& Statics();

  // Lifecycle plumbing used by GameObject and Component.
  void OnComponentAttached(Component& c);
  void ActivateHierarchy(GameObject& root);
  void DeactivateHierarchy(GameObject& root);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void OnRootChanged(Transform& t, bool isRoot);

 private:
  struct HookList {
    std::vector<Component*> items;
    std::size_t holes = 0;
  };
  struct StaticSlot {
    std::shared_ptr<void> value;
  };

  void Reserve(const GameObject& sample, int32_t count, bool newObjects);
  void Register(Component& c);
  void Unregister(Component& c);
  void RunHookList(int which);
  void RunPendingStarts();
  void ProcessDestructions();
  void DestroyNow(GameObject& go);
  void DestroyComponentNow(Component& c);
  void FreeObject(GameObject& go);
  void CompactLists();
  void CallOnDestroy(GameObject& go);
  static std::size_t NextStaticIndex();
  template <class T>
  T& MakeStatics(std::size_t index);
  template <class T>
  static std::size_t StaticIndex() {
    static const std::size_t index = NextStaticIndex();
    return index;
  }

  // Reusable lists for hierarchy walks, one per nesting level (a hook may activate another
  // object while a walk is running), so activating a pooled object allocates nothing.
  class WalkScratch {
   public:
    explicit WalkScratch(Scene& scene);
    ~WalkScratch() { --scene_.walkDepth_; }
    WalkScratch(const WalkScratch&) = delete;
    WalkScratch& operator=(const WalkScratch&) = delete;
    std::vector<GameObject*>& list;

   private:
    Scene& scene_;
  };
  std::vector<std::unique_ptr<std::vector<GameObject*>>> walkLists_;
  int walkDepth_ = 0;
  // The same for the weak references of objects being destroyed.
  std::vector<std::unique_ptr<std::vector<Ref<GameObject>>>> destroyRefLists_;
  int destroyDepth_ = 0;

  SceneOptions options_;
  Clock clock_;
  SeededRandom random_;
  CoroutineScheduler coroutines_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  TransformList roots_;
  HookList lists_[3];
  std::size_t roomForHooks_[3] = {0, 0, 0};
  std::size_t roomForStarts_ = 0;
  std::size_t roomForObjects_ = 0;
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Ref<Object>> pendingDestroys_;
  std::vector<SceneSystem*> systems_;
  std::vector<StaticSlot> statics_;
  double fixedAccumulator_ = 0;
  bool quitDelivered_ = false;
  bool tearingDown_ = false;
  Scene* previousCurrent_ = nullptr;
};

template <class T>
T& Scene::Instantiate(const T& originalComponent, Transform* parent) {
  const GameObject& source = originalComponent.GameObject();
  GameObject& copy = Instantiate(source, parent);
  // The copy's component at the same position as the original's.
  const auto& from = source.Components();
  for (std::size_t i = 0; i < from.size(); ++i)
    if (from[i].get() == &originalComponent) return *static_cast<T*>(copy.Components()[i].get());
  return *copy.GetComponent<T>();
}

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
  for (Transform* root : roots_)
    if (T* t = root->GameObject().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
void Scene::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
  for (Transform* root : roots_) root->GameObject().GetComponentsInChildren(out, includeInactive);
}

// Asked several times for every character a level lays out (pools, draw lists, physics): the
// slot made already is a few loads, with the making kept out of line.
template <class T>
T& Scene::Statics() {
  const std::size_t index = StaticIndex<T>();
  if (index < statics_.size()) [[likely]]
    if (void* value = statics_[index].value.get()) [[likely]]
      return *static_cast<T*>(value);
  return MakeStatics<T>(index);
}

template <class T>
[[gnu::noinline]] T& Scene::MakeStatics(std::size_t index) {
  if (statics_.size() <= index) statics_.resize(index + 1);
  auto& slot = statics_[index];
  if (!slot.value) slot.value = std::make_shared<T>();
  return *static_cast<T*>(slot.value.get());
}

}  // namespace Engine
