#pragma once
// The marker of a pooled template and of each of its instances.
//
//   PooledObject — PoolId (the pool the object belongs to, -1 for none), Used (out of the pool),
//                  Use / Release (tell the object's listeners), AddToPool / RemoveFromPool.
//
// Who hears Use and Release: every PooledObjectListener on the object itself, whatever its own
// active flag (the pool takes objects out and puts them back while they are inactive, and
// their own listeners must still hear it: a reused DelayedDestroy re-arms through OnReset);
// below it, descendants depth-first while their own active flag is set, skipping inactive
// subtrees. Listeners are gathered before any is called, so a listener may re-parent, spawn
// or release objects of the same tree.
//
// Destroying a pooled object directly instead of releasing it is a mistake in the caller: the
// destruction hook warns and takes the object out of its pool, so the pool never hands a
// destroyed object out. (An instance that was never active gets no destruction hook, like any
// component; the pool skips such dead entries when it takes objects out.)

#include <cstdint>

#include "engine/component.h"

namespace Vorn::Toolkit {

class PoolsManager;

class PooledObject : public Engine::Component {
 public:
  int32_t PoolId() const { return poolId; }
  bool Used() const { return used; }

  void Use();
  void Release();
  void Preload();
  void AddToPool(int32_t id) { poolId = id; }
  void RemoveFromPool() { poolId = -1; }

  void OnDestroy() override;

 private:
  friend class PoolsManager;

  // Runtime state only: an instance must not inherit its template's pool membership.
  int32_t poolId = -1;
  bool used = true;
  // Position in the pool's usedObjets while in use, so that a release is a swap-remove.
  int32_t usedSlot_ = -1;
};

}  // namespace Vorn::Toolkit
