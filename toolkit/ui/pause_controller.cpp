/*
 * Moves a game screen between running, paused and resuming, with Update polling the unscaled clock
 * to end a countdown. Requests are ignored by Pause until StartGame has run.
 */
#include "toolkit/ui/pause_controller.h"

#include "engine/platform.h"
#include "engine/time.h"

namespace Vorn::Toolkit {

void PauseController::StartGame() {
  started_ = true;
  paused_ = false;
  resuming_ = false;
}

void PauseController::StopGame() {
  started_ = false;
  paused_ = false;
  resuming_ = false;
}

void PauseController::Pause() {
  if (!Enabled() || !started_) return;
  // Pausing during a countdown cancels it, so Update cannot complete the old resume.
  resuming_ = false;
  // Listeners run before the flag changes, so on a first pause they still read Paused() as false.
  onGamePaused.Invoke();
  paused_ = true;
}

void PauseController::Resume() {
  if (resumingCountdown >= 1) {
    // paused_ is left alone here; it clears only when Resumed runs after the countdown.
    resuming_ = true;
    onGameResuming.Invoke();
    resumingTime = Engine::Time::UnscaledTime();
  } else {
    Resumed();
  }
}

void PauseController::Resumed() {
  resuming_ = false;
  onGameResumed.Invoke();
  paused_ = false;
}

float PauseController::ResumingRemainingTime() const {
  const float elapsed = Engine::Time::UnscaledTime() - resumingTime;
  const auto countdown = static_cast<float>(resumingCountdown);
  return elapsed <= countdown ? countdown - elapsed : 0.0f;
}

void PauseController::OnApplicationPause(bool paused) {
  if (Engine::Platform::IsDevelopmentBuild() && !pauseInEditor) return;
  if (paused) {
    if (!paused_ && started_) Pause();
  } else if (paused_ && started_ && autoResume) {
    Resume();
  }
}

void PauseController::Update() {
  if (resuming_ && Engine::Time::UnscaledTime() - resumingTime > static_cast<float>(resumingCountdown))
    Resumed();
}

}  // namespace Vorn::Toolkit
