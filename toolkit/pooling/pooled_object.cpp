/*
 * Passes pool events on to the listeners in a pooled object's tree, and handles an object
 * destroyed while it still belongs to a pool. Use, Release and Preload share Notify, which gathers
 * the listeners first and calls them afterwards.
 */
#include "toolkit/pooling/pooled_object.h"

#include "engine/class_cast.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "toolkit/pooling/pooled_object_listener.h"
#include "toolkit/pooling/pools_manager.h"
#include "toolkit/pooling/scratch_frame.h"

namespace Vorn::Toolkit {
namespace {

struct ListenerEntry {
  Engine::Ref<Engine::Component> owner;  // skips a listener destroyed by an earlier one
  PooledObjectListener* listener = nullptr;
};

void CollectListeners(const Engine::GameObject& go, bool isRoot, ScratchFrame<ListenerEntry>& out) {
  // Tests the object's own flag, not its state in the hierarchy: under an inactive root, the
  // latter would silence every descendant.
  if (!isRoot && !go.ActiveSelf()) return;
  for (const auto& c : go.Components())
    if (auto* listener = Engine::ClassCast<PooledObjectListener>(c.get())) out.Push({c.get(), listener});
  for (const Engine::Transform* child : go.Transform().Children())
    CollectListeners(child->GameObject(), false, out);
}

template <class Call>
void Notify(PooledObject& pooled, Call call) {
  ScratchFrame<ListenerEntry> listeners(pooled.Scene());
  CollectListeners(pooled.GameObject(), true, listeners);
  for (std::size_t i = 0; i < listeners.Size(); ++i) {
    const ListenerEntry entry = listeners[i];
    if (entry.owner) call(*entry.listener);
  }
}

}  // namespace

void PooledObject::Use() {
  // Set before the listeners run, so one that reads Used() during OnReset already sees true.
  used = true;
  Notify(*this, [](PooledObjectListener& l) { l.OnReset(); });
}

void PooledObject::Release() {
  used = false;
  Notify(*this, [](PooledObjectListener& l) { l.OnRelease(); });
}

void PooledObject::Preload() {
  Notify(*this, [](PooledObjectListener& l) { l.OnPreload(); });
}

void PooledObject::OnDestroy() {
  // Objects outside a pool, such as after RemoveFromPool, go without a warning.
  if (poolId == -1) return;
  Engine::Log::Warning("Pooled object " + Name() +
                           "destroyed whereas not ready. You should not destroy a pooled , but "
                           "use the PoolsManager",
                       this);
  if (PoolsManager* manager = PoolsManager::InstanceIn(Scene())) manager->Forget(*this);
  // Cleared after Forget, which thus still receives the object with its pool id.
  poolId = -1;
}

}  // namespace Vorn::Toolkit
