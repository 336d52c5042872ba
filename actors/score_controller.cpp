#include "actors/score_controller.h"

#include <limits>

namespace {
template <class T>
T SaturatingAdd(T a, T b) {
  T sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b < 0 ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

int32_t Saturated32(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}
}  // namespace

void ScoreController::IncScore(int64_t inc, Engine::Transform* obj, ScoreType type) {
  score_ = SaturatingAdd(score_, inc);
  onScore.Invoke(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(inc))), obj, type);
}

void CoreCurrenciesController::Reset() {
  currenciesMultiplied_ = false;
  currenciesWon_ = 0;
}

void CoreCurrenciesController::WinCurrency(int32_t count, Engine::Transform* from) {
  currenciesWon_ = SaturatingAdd(currenciesWon_, count);
  onWinCurrencies.Invoke(count, from);
}

void CoreCurrenciesController::MultiplyCurrencies(Engine::Transform* from) {
  if (currenciesMultiplied_) return;
  // Listeners bank only the difference, so the run's total becomes multiplier times what it was.
  // Worked out in 64 bits, where any pair of 32-bit factors fits.
  const int64_t multiplier = def_ ? def_->currencyMultiplier : 1;
  WinCurrency(Saturated32((multiplier - 1) * currenciesWon_), from);
  currenciesMultiplied_ = true;
  onMultiplyCurrencies.Invoke();
}
