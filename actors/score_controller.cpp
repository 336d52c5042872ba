#include "actors/score_controller.h"

void ScoreController::IncScore(int64_t inc, Engine::Transform* obj, ScoreType type) {
  score_ += inc;
  onScore.Invoke(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(inc))), obj, type);
}

void CoreCurrenciesController::Reset() {
  currenciesMultiplied_ = false;
  currenciesWon_ = 0;
}

void CoreCurrenciesController::WinCurrency(int32_t count, Engine::Transform* from) {
  currenciesWon_ += count;
  onWinCurrencies.Invoke(count, from);
}

void CoreCurrenciesController::MultiplyCurrencies(Engine::Transform* from) {
  if (currenciesMultiplied_) return;
  // Listeners bank only the difference, so the run's total becomes multiplier times what it was.
  const int32_t multiplier = def_ ? def_->currencyMultiplier : 1;
  WinCurrency((multiplier - 1) * currenciesWon_, from);
  currenciesMultiplied_ = true;
  onMultiplyCurrencies.Invoke();
}
