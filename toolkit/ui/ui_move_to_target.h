#pragma once
// UIMoveToTarget: flies a UI element to a target element along two curves, then optionally
// releases it to the object pools.
//
//   StartMove() — requests a flight; so do every activation and, with autoStart, the first
//                 frame. A request while a flight runs is ignored.
//   onMoveDone  — raised when a flight ends
//
// A flight waits for the end of the frame, then initialDelay seconds of game time, then moves
// the anchored position from where it stood towards the target's local position over
// animDuration seconds, x and y each along its own curve of the progress (0..1). Deactivating
// the object stops a flight at once, silently.

#include "engine/animation_curve.h"
#include "engine/component.h"
#include "engine/coroutine.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/ui/rect_transform.h"
#include "toolkit/pooling/pooled_object_listener.h"

namespace Vorn::Toolkit::UI {

class UIMoveToTarget : public Engine::Component, public PooledObjectListener {
 public:
  Engine::Ref<Engine::RectTransform> rectTransform;
  // Designer settings.
  Engine::Ref<Engine::RectTransform> target;
  float initialDelay = 0;
  float animDuration = 0;
  Engine::AnimationCurve xCurve;
  Engine::AnimationCurve yCurve;
  bool autoStart = true;
  bool destroyOnEnd = false;

  Engine::Event<> onMoveDone;

  void StartMove();
  bool Moving() const { return moving_; }

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  void OnRelease() override {}
  void OnReset() override {}

  static void Reflect(Engine::Fields<UIMoveToTarget>& f) {
    f.Field("target", &UIMoveToTarget::target)
        .Field("initialDelay", &UIMoveToTarget::initialDelay)
        .Field("animDuration", &UIMoveToTarget::animDuration)
        .Field("xCurve", &UIMoveToTarget::xCurve)
        .Field("yCurve", &UIMoveToTarget::yCurve)
        .Field("autoStart", &UIMoveToTarget::autoStart)
        .Field("destroyOnEnd", &UIMoveToTarget::destroyOnEnd)
        .Field("onMoveDone", &UIMoveToTarget::onMoveDone)
        .Method("StartMove", &UIMoveToTarget::StartMove);
  }

 private:
  Engine::Coroutine Move();

  bool moving_ = false;
  Engine::CoroutineId flight_ = 0;
};

}  // namespace Vorn::Toolkit::UI
