#pragma once
// Puts its object back in its pool (or destroys it) after a delay.
//
//   DelayedDestroy — counts delay seconds down from its first frame, in game time or, with
//                    unscaledTime, in real time; re-arms when its pooled object is taken out.

#include "engine/component.h"
#include "engine/reflect.h"
#include "toolkit/pooling/pooled_object_listener.h"

namespace Vorn::Toolkit {

class DelayedDestroy : public Engine::Component, public PooledObjectListener {
 public:
  // Designer settings.
  float delay = 0;
  bool unscaledTime = false;

  static void Reflect(Engine::Fields<DelayedDestroy>& f) {
    f.Field("delay", &DelayedDestroy::delay).Field("unscaledTime", &DelayedDestroy::unscaledTime);
  }

  void Start() override;
  void Update() override;
  void OnRelease() override {}
  void OnReset() override;

 private:
  float remainingDelay = 0;
};

}  // namespace Vorn::Toolkit
