#pragma once
// PauseController: a pause state for a game screen. It changes no time scale: it keeps three
// flags and raises its event lists, and the screens attach their reactions to those.
//
//   StartGame / StopGame — the game screen opens / closes
//   Pause                — while enabled and started: onGamePaused, then Paused
//   Resume               — with a countdown of a second or more: Resuming, onGameResuming, and
//                          Resumed once the countdown has run out in real time; else Resumed
//   Resumed              — onGameResumed, then not Paused
//
// The application going to the background pauses a started game; coming back resumes it when
// autoResume is set. In a development build (the authoring editor's stand-in) the application's
// pauses are ignored unless pauseInEditor is set.

#include <cstdint>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/reflect.h"

namespace Vorn::Toolkit {

class PauseController : public Engine::Component {
 public:
  bool pauseInEditor = false;
  int32_t resumingCountdown = 0;
  bool autoResume = false;
  Engine::Event<> onGamePaused;
  Engine::Event<> onGameResuming;
  Engine::Event<> onGameResumed;
  float resumingTime = 0;

  bool Started() const { return started_; }
  bool Paused() const { return paused_; }
  bool Resuming() const { return resuming_; }
  float ResumingRemainingTime() const;

  void StartGame();
  void StopGame();
  void Pause();
  void Resume();
  void Resumed();

  void OnApplicationPause(bool paused) override;
  void Update() override;

  static void Reflect(Engine::Fields<PauseController>& f) {
    f.Field("pauseInEditor", &PauseController::pauseInEditor)
        .Field("resumingCountdown", &PauseController::resumingCountdown)
        .Field("autoResume", &PauseController::autoResume)
        .Field("onGamePaused", &PauseController::onGamePaused)
        .Field("onGameResuming", &PauseController::onGameResuming)
        .Field("onGameResumed", &PauseController::onGameResumed)
        .Method("StartGame", &PauseController::StartGame)
        .Method("StopGame", &PauseController::StopGame)
        .Method("Pause", &PauseController::Pause)
        .Method("Resume", &PauseController::Resume);
  }

 private:
  bool started_ = false;
  bool paused_ = false;
  bool resuming_ = false;
};

}  // namespace Vorn::Toolkit
