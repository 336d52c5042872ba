#include "toolkit/ui/ui_move_to_target.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/time.h"
#include "toolkit/pooling/pools_manager.h"

namespace Vorn::Toolkit::UI {

void UIMoveToTarget::Start() {
  rectTransform = GetComponent<Engine::RectTransform>();
  if (autoStart) StartMove();
}

void UIMoveToTarget::OnEnable() {
  StartMove();
}

void UIMoveToTarget::OnDisable() {
  // Deactivation stops the sequence by itself; a component switched off alone must stop it
  // too, or the next activation would start a second flight beside it.
  if (flight_) StopCoroutine(flight_);
  flight_ = 0;
  moving_ = false;
}

void UIMoveToTarget::StartMove() {
  if (moving_) return;
  moving_ = true;
  flight_ = StartCoroutine(Move());
  if (!flight_) moving_ = false;
}

Engine::Coroutine UIMoveToTarget::Move() {
  co_await Engine::WaitForEndOfFrame{};
  co_await Engine::WaitForSeconds{initialDelay};

  Engine::RectTransform* element =
      rectTransform ? rectTransform.Get() : GetComponent<Engine::RectTransform>();
  const float duration = animDuration;
  float remaining = duration;
  const Engine::Vector2 start = element ? element->AnchoredPosition() : Engine::Vector2(0);
  Engine::Vector2 delta(0);
  if (target) {
    delta = target->LocalPosition() - start;
  } else {
    Engine::Log::Warning("UIMoveToTarget has no target", this);
  }

  // remaining starts at duration and only falls, so a zero, negative or NaN duration never
  // enters the loop and never divides.
  while (remaining > 0) {
    remaining -= Engine::Time::DeltaTime();
    const float p = 1 - remaining / duration;
    if (element) {
      element->SetAnchoredPosition(
          {start.x + xCurve.Evaluate(p) * delta.x, start.y + yCurve.Evaluate(p) * delta.y});
    }
    co_await Engine::WaitForEndOfFrame{};
  }

  // Free before telling anyone, so a listener may ask for the next flight.
  moving_ = false;
  flight_ = 0;
  onMoveDone.Invoke();
  if (destroyOnEnd) {
    Engine::GameObject& released = element ? element->GameObject() : GameObject();
    // A listener may already have put it away.
    if (released.ActiveSelf()) PoolsManager::ReleaseObject(&released);
  }
}

}  // namespace Vorn::Toolkit::UI
