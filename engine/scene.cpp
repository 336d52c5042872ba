/*
 * Takes objects and their components through their lives: creation or copying, Awake and OnEnable,
 * Start, the per-frame hooks, and destruction. Activation calls Awake and OnEnable at once but
 * queues Start, and Frame drains that queue before it runs the hook lists. Those lists hold raw
 * pointers, and each listed component remembers its slot, so leaving a list blanks one entry and
 * Frame closes the gaps at its end. In a playing scene Destroy queues weak references, which Frame
 * works off after rendering. Hooks may themselves create, disable or destroy things, so state
 * flags are set before a hook is called and checked again after it.
 */
#include "engine/scene.h"

#include <algorithm>
#include <exception>

#include "engine/assert.h"
#include "engine/log.h"

namespace Engine {
namespace {
// Not owned. It stays null until a playing scene makes itself current, and that scene's destructor
// clears it again.
Scene* g_currentScene = nullptr;
std::size_t g_staticCount = 0;

// These values index both kListBits and Scene::lists_, so the order here and in the array below
// must stay the same.
constexpr int kUpdate = 0, kFixed = 1, kLate = 2;
constexpr uint32_t kListBits[3] = {HookBits::Update, HookBits::FixedUpdate, HookBits::LateUpdate};
constexpr uint32_t kAnyListBit = HookBits::Update | HookBits::FixedUpdate | HookBits::LateUpdate;

// A failing component must not take the frame or its neighbours down with it: the exception is
// logged against the component and the frame goes on, so one bad behaviour costs only itself.
template <class F>
void Guarded(Component& c, const char* hook, F&& call) {
  // Callers set awoken_, started_ and the like before coming here, so a hook that throws still
  // counts as delivered: a component whose Start fails is not started again and goes on to receive
  // its Update.
  try {
    call();
  } catch (const std::exception& e) {
    Log::Error(std::string(hook) + " of " + (c.Type() ? c.Type()->name : std::string("component")) + " on " +
                   c.Name() + " failed: " + e.what(),
               &c);
  } catch (...) {
    Log::Error(std::string(hook) + " on " + c.Name() + " failed", &c);
  }
}

// Appends a parent before its descendants. DestroyNow depends on that order: walking the result
// backwards meets children before their parents.
void CollectSubtree(GameObject& go, std::vector<GameObject*>& out) {
  out.push_back(&go);
  for (Transform* c : go.Transform().Children()) CollectSubtree(c->GameObject(), out);
}
}  // namespace

// The counter is shared by the scenes while the values are not: StaticIndex<T> draws one number
// per type, and that number picks the slot in whichever scene is asked. A scene's slot vector may
// therefore have empty entries for types only other scenes have used.
std::size_t Scene::NextStaticIndex() {
  return g_staticCount++;
}

namespace {
// Each list sits behind its own unique_ptr, so a deeper walk that grows the outer vector does not
// move the list an outer walk still refers to. Clearing keeps the capacity for the next walk at
// this depth.
std::vector<GameObject*>& WalkList(std::vector<std::unique_ptr<std::vector<GameObject*>>>& lists, int depth) {
  while (static_cast<int>(lists.size()) <= depth)
    lists.push_back(std::make_unique<std::vector<GameObject*>>());
  auto& list = *lists[static_cast<std::size_t>(depth)];
  list.clear();
  return list;
}
}  // namespace

// Takes the list at the present depth and then raises the depth: the first walk uses list 0, and a
// walk begun by one of its hooks uses list 1. The destructor lowers the depth, so scratches must
// end in the reverse order of their creation, as locals do.
Scene::WalkScratch::WalkScratch(Scene& scene)
    : list(WalkList(scene.walkLists_, scene.walkDepth_++)), scene_(scene) {}

Scene::Scene(SceneOptions options) : options_(options), random_(options.randomSeed) {
  if (options_.playing) MakeCurrent();
}

Scene::~Scene() {
  // Quit has to come before tearingDown_ is set, and with this scene current, so that the quit
  // hooks see its clock and random generator in normal working order.
  if (options_.playing) {
    MakeCurrent();
    Quit();
  }
  // From here on Destroy acts at once, since no later frame would empty its queue, and newly
  // attached components get no Awake.
  tearingDown_ = true;
  // Hooks may create or destroy more objects while the scene empties; bounded in case a
  // component keeps re-creating something from OnDestroy.
  for (int pass = 0; pass < 8 && !roots_.empty(); ++pass) {
    // DestroyNow changes roots_, so the loop walks a copy. A hook may already have destroyed a
    // later root in that copy, so each pointer is looked up in roots_ before it is followed.
    const TransformList roots = roots_;
    for (Transform* r : roots)
      if (std::find(roots_.begin(), roots_.end(), r) != roots_.end()) DestroyNow(r->GameObject());
  }
  coroutines_.StopAll();
  roots_.clear();
  objects_.clear();
  if (g_currentScene == this) {
    g_currentScene = nullptr;
    Clock::SetCurrent(nullptr);
    Random::SetCurrent(nullptr);
  }
}

Scene* Scene::Current() {
  return g_currentScene;
}

void Scene::MakeCurrent() {
  // A template store leaves the current scene as it is, even when something calls Frame on it.
  if (!options_.playing) return;
  g_currentScene = this;
  Clock::SetCurrent(&clock_);
  Random::SetCurrent(&random_);
}

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
  std::unique_ptr<GameObject> owned(new GameObject(*this));
  GameObject& go = *owned;
  // The index is read before the push, so it is the slot the object is about to take. FreeObject
  // relies on it to find the object without a search.
  go.storeIndex_ = static_cast<int32_t>(objects_.size());
  objects_.push_back(std::move(owned));
  go.SetName(std::move(name));
  // A parent from another scene is dropped, and the object becomes a root of this one.
  if (parent && &parent->GameObject().Scene() != this) parent = nullptr;
  go.transform_->AttachTo(parent, -1);
  go.activeInHierarchy_ = !parent || parent->GameObject().ActiveInHierarchy();
  // Marks the transform as already awoken, so ActivateHierarchy does not call Awake on it.
  go.transform_->awoken_ = true;
  return go;
}

GameObject& Scene::Instantiate(const GameObject& original, Transform* parent) {
  if (parent && &parent->GameObject().Scene() != this) parent = nullptr;
  CloneMap map;
  std::vector<std::pair<const Component*, Component*>> pairs;

  // Build the whole tree first, hooks held back, so that references can be mapped and so that
  // creation hooks see a complete copy.
  struct Builder {
    Scene& scene;
    CloneMap& map;
    std::vector<std::pair<const Component*, Component*>>& pairs;
    GameObject& Clone(const GameObject& src, Transform* parent) {
      std::unique_ptr<GameObject> owned(new GameObject(scene));
      GameObject& dst = *owned;
      dst.storeIndex_ = static_cast<int32_t>(scene.objects_.size());
      scene.objects_.push_back(std::move(owned));
      dst.SetName(src.Name());
      dst.activeSelf_ = src.activeSelf_;
      // The copy stays inactive while the tree is built, whatever the original's state.
      // ActivateHierarchy at the end sets the flags and calls the hooks.
      dst.activeInHierarchy_ = false;
      dst.layer_ = src.layer_;
      dst.transform_->AttachTo(parent, -1);
      dst.transform_->SetLocalPositionAndRotation(src.transform_->LocalPosition(),
                                                  src.transform_->LocalRotation());
      dst.transform_->SetLocalScale(src.transform_->LocalScale());
      dst.transform_->awoken_ = true;
      // Object, transform and component pairs are all recorded, so a field that refers to any of
      // these inside the original can be redirected to its counterpart.
      map.Add(&src, &dst);
      map.Add(src.transform_, dst.transform_);
      for (const auto& c : src.components_) {
        if (c.get() == src.transform_) continue;
        const ComponentType* type = c->type_;
        // Without a registered factory there is nothing to build the copy with, so the component
        // is left out and the rest of the tree is still copied.
        if (!type || !type->create) {
          Log::Error("Cannot copy a component of an unregistered class on " + src.Name());
          continue;
        }
        auto copy = type->create();
        Component* raw = copy.get();
        raw->gameObject_ = &dst;
        raw->transform_ = dst.transform_;
        raw->type_ = type;
        raw->hooks_ = c->hooks_;
        raw->enabled_ = c->enabled_;
        dst.components_.push_back(std::move(copy));
        map.Add(c.get(), raw);
        pairs.emplace_back(c.get(), raw);
      }
      for (const Transform* child : src.transform_->Children()) Clone(child->GameObject(), dst.transform_);
      return dst;
    }
  };
  Builder builder{*this, map, pairs};
  GameObject& root = builder.Clone(original, parent);
  // Fields are copied only once the map is complete. A component on the first child may refer to
  // the second child, which had no copy yet when the first was cloned.
  for (auto& [src, dst] : pairs) {
    const ComponentType* type = src->type_;
    type->fields->Copy(type->exact(dst), type->exactConst(src), map);
  }
  root.SetName(original.Name() + "(Clone)");
  const bool parentActive = !parent || parent->GameObject().ActiveInHierarchy();
  // If the copy or its new parent is inactive, no hook runs now; Awake waits until the hierarchy
  // is activated.
  if (root.activeSelf_ && parentActive) ActivateHierarchy(root);
  return root;
}

void Scene::OnRootChanged(Transform& t, bool isRoot) {
  if (isRoot) {
    roots_.push_back(&t);
  } else {
    auto it = std::find(roots_.begin(), roots_.end(), &t);
    TC_ASSERT(it != roots_.end(), "a transform without a parent is listed as a root");
    if (it != roots_.end()) roots_.erase(it);
  }
}

void Scene::OnComponentAttached(Component& c) {
  GameObject& go = c.GameObject();
  // On an inactive object Awake is put off until ActivateHierarchy reaches the component.
  if (!options_.playing || !go.activeInHierarchy_ || tearingDown_) return;
  c.awoken_ = true;
  Guarded(c, "Awake", [&] { c.Awake(); });
  // Awake may have disabled the component, deactivated its object or asked for its destruction, so
  // all three are checked afresh before OnEnable.
  if (c.enabled_ && go.activeInHierarchy_ && !c.destroyRequested_) EnableComponent(c);
}

void Scene::ActivateHierarchy(GameObject& root) {
  // Flags for the whole subtree first, so creation hooks see their children as active.
  WalkScratch scratch(*this);
  std::vector<GameObject*>& activated = scratch.list;
  struct Flags {
    static void Set(GameObject& go, std::vector<GameObject*>& out) {
      go.activeInHierarchy_ = true;
      out.push_back(&go);
      for (Transform* c : go.Transform().Children())
        if (c->GameObject().activeSelf_ && !c->GameObject().activeInHierarchy_) Set(c->GameObject(), out);
    }
  };
  // A child whose own activeSelf_ is false is passed over together with everything below it.
  Flags::Set(root, activated);
  if (!options_.playing) return;
  for (GameObject* go : activated) {
    // Indexed, with the size read each time round, because Awake or OnEnable may add components
    // and so reallocate this vector.
    for (std::size_t i = 0; i < go->components_.size(); ++i) {
      if (!go->activeInHierarchy_) break;  // a hook deactivated it
      Component& c = *go->components_[i];
      if (!c.awoken_) {
        c.awoken_ = true;
        Guarded(c, "Awake", [&] { c.Awake(); });
      }
      if (c.enabled_ && !c.enableDelivered_ && go->activeInHierarchy_ && !c.destroyRequested_)
        EnableComponent(c);
    }
  }
}

void Scene::DeactivateHierarchy(GameObject& root) {
  WalkScratch scratch(*this);
  std::vector<GameObject*>& subtree = scratch.list;
  struct Walk {
    static void Run(GameObject& go, std::vector<GameObject*>& out) {
      // An object that is already inactive ends the walk down that branch, so its components do
      // not hear OnDisable twice.
      if (!go.activeInHierarchy_) return;
      go.activeInHierarchy_ = false;
      out.push_back(&go);
      for (Transform* c : go.Transform().Children()) Run(c->GameObject(), out);
    }
  };
  Walk::Run(root, subtree);
  if (!options_.playing) return;
  for (GameObject* go : subtree) {
    for (std::size_t i = 0; i < go->components_.size(); ++i) {
      Component& c = *go->components_[i];
      if (c.enableDelivered_) DisableComponent(c);
      // Sequences stop even for components that were disabled already: DisableComponent alone
      // leaves them running.
      coroutines_.StopAllOf(c);
    }
  }
}

void Scene::EnableComponent(Component& c) {
  if (c.enableDelivered_) return;
  // Set before the hook, so a nested enable does nothing and an OnEnable that disables its own
  // component is undone properly by DisableComponent.
  c.enableDelivered_ = true;
  Register(c);
  // Disabling and enabling again before the first Start can queue a component twice.
  // RunPendingStarts skips the second entry because started_ is set by then.
  if (!c.started_) pendingStarts_.emplace_back(&c);
  Guarded(c, "OnEnable", [&] { c.OnEnable(); });
}

void Scene::DisableComponent(Component& c) {
  if (!c.enableDelivered_) return;
  c.enableDelivered_ = false;
  Unregister(c);
  Guarded(c, "OnDisable", [&] { c.OnDisable(); });
}

// Walks the sample's whole hierarchy, inactive children included, and adds count for every
// component and hook it finds. A sample with two Update components and a count of 50 adds 100 to
// the Update room.
void Scene::Reserve(const GameObject& sample, int32_t count, bool newObjects) {
  if (count <= 0) return;
  const auto n = static_cast<std::size_t>(count);
  std::vector<const Transform*> stack{&sample.Transform()};
  while (!stack.empty()) {
    const Transform* t = stack.back();
    stack.pop_back();
    if (newObjects) roomForObjects_ += n;
    for (const auto& c : t->GameObject().components_) {
      roomForStarts_ += n;
      c->ReserveRoom(*this, n);
      for (int k = 0; k < 3; ++k)
        if (c->hooks_ & kListBits[k]) roomForHooks_[k] += n;
    }
    for (const Transform* child : t->Children()) stack.push_back(child);
  }
  // The room totals persist between calls, so reserving for a second sample asks for the space of
  // both, on top of what is listed now.
  for (int k = 0; k < 3; ++k) lists_[k].items.reserve(lists_[k].items.size() + roomForHooks_[k]);
  pendingStarts_.reserve(pendingStarts_.size() + roomForStarts_);
  objects_.reserve(objects_.size() + roomForObjects_);
}

void Scene::Register(Component& c) {
  // Most components have none of the three hooks: a crowd's characters come and go by the
  // thousand, and each would otherwise look at all three lists.
  if (!(c.hooks_ & kAnyListBit)) return;
  for (int k = 0; k < 3; ++k) {
    // A slot of 0 or more means the component is listed already, which keeps it from being called
    // twice in one pass.
    if (!(c.hooks_ & kListBits[k]) || c.listSlot_[k] >= 0) continue;
    c.listSlot_[k] = static_cast<int32_t>(lists_[k].items.size());
    // Appending makes the order of enabling the order of calling, and CompactLists preserves it.
    lists_[k].items.push_back(&c);
  }
}

void Scene::Unregister(Component& c) {
  if (!(c.hooks_ & kAnyListBit)) return;  // never listed
  for (int k = 0; k < 3; ++k) {
    if (c.listSlot_[k] < 0) continue;
    TC_ASSERT(static_cast<std::size_t>(c.listSlot_[k]) < lists_[k].items.size() &&
                  lists_[k].items[static_cast<std::size_t>(c.listSlot_[k])] == &c,
              "a registered component sits at its slot of the hook list");
    // Blanked rather than erased: RunHookList may be partway through this list, and shifting later
    // entries down would make it miss one.
    lists_[k].items[static_cast<std::size_t>(c.listSlot_[k])] = nullptr;
    ++lists_[k].holes;
    c.listSlot_[k] = -1;
  }
}

void Scene::RunHookList(int which) {
  auto& items = lists_[which].items;
  // The count is fixed up front, so components registered during the pass are not visited by it.
  // Indexing remains valid when such an addition reallocates the vector.
  const std::size_t count = items.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = items[i];
    // Null is a slot emptied by Unregister. A component enabled during an Update hook is listed at
    // once but has not started, so its LateUpdate is skipped and its first hooks come next frame,
    // after Start.
    if (!c || !c->started_) continue;
    switch (which) {
      case kUpdate:
        Guarded(*c, "Update", [c] { c->Update(); });
        break;
      case kFixed:
        Guarded(*c, "FixedUpdate", [c] { c->FixedUpdate(); });
        break;
      case kLate:
        Guarded(*c, "LateUpdate", [c] { c->LateUpdate(); });
        break;
    }
  }
}

void Scene::RunPendingStarts() {
  std::vector<Ref<Component>> batch;
  while (!pendingStarts_.empty()) {
    // The queue is swapped out because a Start may enable other components and append to it. The
    // outer loop picks those up too, so they start within the same call.
    batch.swap(pendingStarts_);
    for (auto& ref : batch) {
      Component* c = ref.Get();
      // A component disabled before its turn is dropped here without loss: EnableComponent queues
      // it again while started_ is false.
      if (!c || c->started_ || !c->enableDelivered_) continue;
      c->started_ = true;
      Guarded(*c, "Start", [c] { c->Start(); });
    }
    batch.clear();
  }
  // Keep the capacity for the next frame.
  if (pendingStarts_.capacity() < batch.capacity()) pendingStarts_.swap(batch);
}

void Scene::CompactLists() {
  for (int k = 0; k < 3; ++k) {
    auto& list = lists_[k];
    if (list.holes == 0) continue;
    std::size_t out = 0;
    for (std::size_t i = 0; i < list.items.size(); ++i) {
      Component* c = list.items[i];
      if (!c) continue;
      // Slots are rewritten as entries move down. For A, null, B the third entry goes to slot 1
      // and the list shrinks to two; a stale slot would make Unregister blank somebody else's
      // entry.
      c->listSlot_[k] = static_cast<int32_t>(out);
      list.items[out++] = c;
    }
    list.items.resize(out);
    list.holes = 0;
  }
}

void Scene::Frame(float unscaledDeltaTime) {
  MakeCurrent();
  if (unscaledDeltaTime < 0) unscaledDeltaTime = 0;
  clock_.unscaledDeltaTime = unscaledDeltaTime;
  clock_.unscaledTime += unscaledDeltaTime;
  // The cap applies before the scale: with a maximum of 0.1 and a time scale of 2, a frame of 0.5
  // seconds advances the game by 0.2. unscaledTime above still gets the full 0.5.
  const float delta = std::min(unscaledDeltaTime, clock_.maximumDeltaTime) * clock_.timeScale;
  clock_.deltaTime = delta;
  clock_.time += delta;
  ++clock_.frameCount;

  for (SceneSystem* s : systems_) s->BeginFrame(*this);
  RunPendingStarts();

  // Scaled time feeds the accumulator, so a time scale of 0 stops the physics steps as well.
  fixedAccumulator_ += delta;
  const double step = clock_.fixedDeltaTime;
  // Frame times arrive as floats, so a frame of exactly n steps may sum a few float roundings short
  // of n steps: a tolerance relative to the step keeps such frames from skipping one. What is
  // taken early stays owed in the accumulator, so nothing drifts.
  const double tolerance = step * 1e-4;
  // With a step of 0.02, a frame of 0.05 from an empty accumulator runs two steps and carries 0.01
  // over. The test for a positive step prevents an endless loop when it is 0.
  while (step > 0 && fixedAccumulator_ + tolerance >= step) {
    fixedAccumulator_ -= step;
    clock_.inFixedStep = true;
    // Code that reads deltaTime inside a fixed step sees the step's length; the frame's own value
    // is put back after each step.
    clock_.deltaTime = clock_.fixedDeltaTime;
    clock_.fixedTime += step;
    RunHookList(kFixed);
    for (SceneSystem* s : systems_) s->PhysicsStep(*this, clock_.fixedDeltaTime);
    clock_.inFixedStep = false;
    clock_.deltaTime = delta;
  }
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;

  // A second round, so that whatever the physics steps enabled has had its Start before this
  // frame's Update.
  RunPendingStarts();
  RunHookList(kUpdate);
  coroutines_.Tick(CoroutineScheduler::Phase::AfterUpdate, clock_);
  RunHookList(kLate);
  for (SceneSystem* s : systems_) s->Render(*this);
  coroutines_.Tick(CoroutineScheduler::Phase::EndOfFrame, clock_);
  ProcessDestructions();
  // Comes last, when no hook list is being walked and the destructions above have left their
  // holes.
  CompactLists();
}

void Scene::Quit() {
  if (quitDelivered_ || !options_.playing) return;
  // Set before the hooks run, so a hook that calls Quit, or the destructor later, does not deliver
  // it again.
  quitDelivered_ = true;
  std::vector<Component*> all;
  FindObjectsOfType(all, false);
  // Weak references, because one component's hook may destroy another still to be visited.
  // Components on inactive objects were not collected and do not hear the call.
  std::vector<Ref<Component>> refs(all.begin(), all.end());
  for (auto& r : refs)
    if (Component* c = r.Get(); c && c->awoken_)
      Guarded(*c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
}

void Scene::SetPaused(bool paused) {
  std::vector<Component*> all;
  FindObjectsOfType(all, false);
  std::vector<Ref<Component>> refs(all.begin(), all.end());
  for (auto& r : refs)
    if (Component* c = r.Get(); c && c->awoken_)
      Guarded(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
}

void Scene::SetFocused(bool focused) {
  std::vector<Component*> all;
  FindObjectsOfType(all, false);
  std::vector<Ref<Component>> refs(all.begin(), all.end());
  for (auto& r : refs)
    if (Component* c = r.Get(); c && c->awoken_)
      Guarded(*c, "OnApplicationFocus", [&] { c->OnApplicationFocus(focused); });
}

void Scene::AddSystem(SceneSystem* system) {
  // The scene keeps a plain pointer and does not own the system, which must be removed before it
  // is deleted. Systems are called in the order they were added; Frame iterates this list
  // directly, so change it between frames and not from a system's callback.
  systems_.push_back(system);
}
void Scene::RemoveSystem(SceneSystem* system) {
  std::erase(systems_, system);
}

void Scene::Destroy(Object* object) {
  if (!object) return;
  if (!options_.playing || tearingDown_) return DestroyImmediate(object);
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    // Objects of another scene are ignored, and the flag makes a repeated request in the same
    // frame do nothing.
    if (&go->Scene() != this || go->destroyRequested_) return;
    go->destroyRequested_ = true;
    pendingDestroys_.emplace_back(go);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    if (&c->Scene() != this || c->destroyRequested_) return;
    if (dynamic_cast<Transform*>(c)) {
      Log::Error("A Transform cannot be destroyed; destroy its GameObject instead", c);
      return;
    }
    c->destroyRequested_ = true;
    pendingDestroys_.emplace_back(c);
  }
}

void Scene::DestroyImmediate(Object* object) {
  if (!object) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    if (&go->Scene() == this) DestroyNow(*go);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    if (&c->Scene() == this && !dynamic_cast<Transform*>(c)) DestroyComponentNow(*c);
  }
}

void Scene::ProcessDestructions() {
  std::vector<Ref<Object>> batch;
  while (!pendingDestroys_.empty()) {
    batch.swap(pendingDestroys_);
    for (auto& ref : batch) {
      // Null when an earlier entry has already taken this one along, as when a parent and its
      // child were both queued.
      Object* o = ref.Get();
      if (!o) continue;
      if (auto* go = dynamic_cast<GameObject*>(o))
        DestroyNow(*go);
      else if (auto* c = dynamic_cast<Component*>(o))
        DestroyComponentNow(*c);
    }
    // Anything an OnDestroy hook passed to Destroy is now in pendingDestroys_, and the outer loop
    // handles it in this same frame.
    batch.clear();
  }
  if (pendingDestroys_.capacity() < batch.capacity()) pendingDestroys_.swap(batch);
}

void Scene::DestroyNow(GameObject& go) {
  WalkScratch scratch(*this);
  std::vector<GameObject*>& subtree = scratch.list;
  CollectSubtree(go, subtree);
  // Hooks below may destroy more at once (DestroyImmediate): each nesting level has its list.
  const auto depth = static_cast<std::size_t>(destroyDepth_);
  // Depth rises by one per nested call, so adding a single list is enough to reach it.
  if (destroyRefLists_.size() <= depth)
    destroyRefLists_.push_back(std::make_unique<std::vector<Ref<GameObject>>>());
  std::vector<Ref<GameObject>>& refs = *destroyRefLists_[depth];
  // Weak copies of the subtree: once OnDestroy hooks run, a nested DestroyImmediate may free some
  // of these objects, and the raw pointers could no longer be followed.
  refs.assign(subtree.begin(), subtree.end());
  struct Nesting {
    int& depth;
    ~Nesting() { --depth; }
  } nesting{++destroyDepth_};
  if (options_.playing) {
    for (GameObject* g : subtree) {
      g->destroyRequested_ = true;
      g->activeInHierarchy_ = false;
      // The whole subtree is disabled before the first OnDestroy, so OnDisable hooks still find
      // their parents and children in place.
      for (std::size_t i = 0; i < g->components_.size(); ++i) DisableComponent(*g->components_[i]);
    }
    for (auto& r : refs) {
      GameObject* g = r.Get();
      if (!g) continue;
      for (std::size_t i = 0; i < g->components_.size(); ++i) {
        Component& c = *g->components_[i];
        coroutines_.StopAllOf(c);
        c.destroyRequested_ = true;
        if (c.awoken_) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
      }
    }
  }
  // Children first, so nothing is ever parented to freed memory.
  if (!refs.front()) return;
  // Reached only if the root is still alive, since a hook may have freed it and go would then
  // refer to nothing.
  go.transform_->DetachFromParent();
  for (auto it = refs.rbegin(); it != refs.rend(); ++it)
    if (GameObject* g = it->Get()) FreeObject(*g);
}

void Scene::FreeObject(GameObject& go) {
  for (auto& c : go.components_) {
    Unregister(*c);
    coroutines_.StopAllOf(*c);
  }
  const auto index = static_cast<std::size_t>(go.storeIndex_);
  const bool stored = index < objects_.size() && objects_[index].get() == &go;
  TC_ASSERT(stored, "a live object sits at its store index");
  if (!stored) return;
  // Held in a local, so the object's destructor runs at the end of this function, when the store
  // and its indices are consistent again.
  std::unique_ptr<GameObject> dying = std::move(objects_[index]);
  // Fills the gap with the last object instead of shifting the rest: freeing index 1 of 4 moves
  // the object at 3 into 1 and updates its storeIndex_. The order of objects_ therefore means
  // nothing.
  if (index != objects_.size() - 1) {
    objects_[index] = std::move(objects_.back());
    objects_[index]->storeIndex_ = static_cast<int32_t>(index);
  }
  objects_.pop_back();
  // Children were freed before; make sure nobody still lists this one.
  dying->transform_->children_.clear();
  dying->transform_->parent_ = nullptr;
}

void Scene::DestroyComponentNow(Component& c) {
  GameObject& go = c.GameObject();
  if (options_.playing) {
    // OnDisable comes before OnDestroy, and DisableComponent calls it only if OnEnable was
    // delivered.
    DisableComponent(c);
    coroutines_.StopAllOf(c);
    if (c.awoken_) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
  }
  // Repeated after the hooks, since OnDestroy may have started a sequence or enabled the component
  // again; neither may outlast it.
  Unregister(c);
  coroutines_.StopAllOf(c);
  auto& list = go.components_;
  const auto it =
      std::find_if(list.begin(), list.end(), [&](const auto& owned) { return owned.get() == &c; });
  TC_ASSERT(it != list.end(), "a component is listed on its object");
  // Erasing the owning pointer frees the component, so c must not be used after this.
  if (it != list.end()) list.erase(it);
}

}  // namespace Engine
