#pragma once
// The run's score and its coins, both cleared at each level's clean-up.
//
//   ScoreController           — Score, IncScore raises onScore(increment, source, type)
//   CoreCurrenciesController  — CurrenciesWon, WinCurrency raises onWinCurrencies(count, from);
//                               MultiplyCurrencies once per run for a reward screen
//
// Totals saturate at the ends of their range instead of overflowing: a player's score or coins
// never turn negative from too much of them. The score's event carries the increment's low 32
// bits, whatever the total did.

#include <cstdint>

#include "engine/engine.h"
#include "gameflow/core_behaviour.h"
#include "gameflow/core_def.h"

enum class ScoreType : int32_t { DEFAULT_SCORE = 0 };

using ScoreEvent = Engine::Event<int32_t, Engine::Transform*, ScoreType>;

class ScoreController : public CoreBehaviour {
 public:
  int64_t Score() const { return score_; }
  ScoreEvent onScore;

  void Setup() { score_ = 0; }
  void Reset() { score_ = 0; }
  void IncScore(int64_t inc, Engine::Transform* obj, ScoreType type);

 private:
  int64_t score_ = 0;
};

class CoreCurrenciesController {
 public:
  const CoreCurrenciesDef* Def() const { return def_; }
  int32_t CurrenciesWon() const { return currenciesWon_; }
  bool CurrenciesMultiplied() const { return currenciesMultiplied_; }

  Engine::Event<int32_t, Engine::Transform*> onWinCurrencies;
  Engine::Event<> onMultiplyCurrencies;

  void Setup(const CoreCurrenciesDef* def) { def_ = def; }
  void Reset();
  void WinCurrency(int32_t count, Engine::Transform* from);
  void MultiplyCurrencies(Engine::Transform* from);

 private:
  const CoreCurrenciesDef* def_ = nullptr;
  int32_t currenciesWon_ = 0;
  bool currenciesMultiplied_ = false;
};
