#pragma once
// AnalyticsController: reports each level's start, win and loss to analytics through the
// service facade, under the level string "level_" + (level index + 1): level_1 for the first.
//
// It lives with the application controller rather than in services/, because it listens to
// the game flow controller that the application controller holds, and services sit below the
// game. Before its first frame it subscribes and hands analytics the build's version name.
//
// The run's score is 64-bit; analytics takes a 32-bit one, so the score is held to the 32-bit
// range (a larger score reports as the largest) rather than cut to its low bits, which would
// turn a huge score into a negative one.

#include <cstdint>
#include <string>

#include "app/app_controller.h"
#include "engine/engine.h"

class AnalyticsController : public Engine::Component {
 public:
  Engine::Ref<AppController> app;

  void Start() override;

  static std::string LevelString(int64_t levelIdx);
  static float ScoreForAnalytics(int64_t score);

  static void Reflect(Engine::Fields<AnalyticsController>& f) { f.Field("app", &AnalyticsController::app); }

 private:
  void OnGameStarted();
  void OnGameWon();
  void OnGameOver();
  std::string CurrentLevelString() const;
  float CurrentScore() const;
};
