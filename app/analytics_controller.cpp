/*
 * Turns the core game's start, win and loss events into analytics calls. The events carry no data,
 * so each handler reads the level, and at the end of a run the score, from the core game at that
 * moment. Start makes the subscriptions, and nothing is reported for events raised before it.
 */
#include "app/analytics_controller.h"

#include <algorithm>
#include <limits>

#include "actors/score_controller.h"
#include "gameflow/core_controller.h"
#include "services/corva_analytics.h"
#include "services/tavo.h"
#include "toolkit/ui/version_data.h"

// Without an app or core game nothing is subscribed, but the build name is still handed over when
// version data exists.
void AnalyticsController::Start() {
  if (app && app->coreGame) {
    CoreController& core = *app->coreGame;
    core.onGameStarted.Add(this, &AnalyticsController::OnGameStarted);
    core.onGameWon.Add(this, &AnalyticsController::OnGameWon);
    core.onGameOver.Add(this, &AnalyticsController::OnGameOver);
  }
  if (const Vorn::Toolkit::VersionData* version = Vorn::Toolkit::VersionUtils::GetVersionData())
    Corva::CorvaAnalytics::SetBuild(version->GetVersionName());
}

std::string AnalyticsController::LevelString(int64_t levelIdx) {
  // The index + 1 in unsigned arithmetic: the last index of the 64-bit range still reads right.
  return "level_" + std::to_string(static_cast<uint64_t>(levelIdx) + 1u);
}

// A score of 3,000,000,000 is held to 2,147,483,647; the float conversion then rounds that to
// 2,147,483,648, since a float has only 24 significant bits.
float AnalyticsController::ScoreForAnalytics(int64_t score) {
  const int64_t held =
      std::clamp<int64_t>(score, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  return static_cast<float>(held);
}

// With no core game the index falls back to 0, which reads as "level_1".
std::string AnalyticsController::CurrentLevelString() const {
  return LevelString(app && app->coreGame ? app->coreGame->CurrentLevelIdx() : 0);
}

float AnalyticsController::CurrentScore() const {
  const CoreController* core = app ? app->coreGame.Get() : nullptr;
  return ScoreForAnalytics(core && core->scoreController ? core->scoreController->Score() : 0);
}

void AnalyticsController::OnGameStarted() {
  VORN::MetaTavo::Instance().OnGameStarted(CurrentLevelString());
}

void AnalyticsController::OnGameWon() {
  VORN::MetaTavo::Instance().OnGameFinished(true, CurrentScore(), CurrentLevelString());
}

void AnalyticsController::OnGameOver() {
  VORN::MetaTavo::Instance().OnGameFinished(false, CurrentScore(), CurrentLevelString());
}
