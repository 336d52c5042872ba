/*
 * Checks the score total and the currency bank: what amount an event carries, how the totals grow
 * and where they stop. The tests subscribe first, then call the controller and compare the
 * collected amounts with its total. The score is a 64-bit total whose event carries 32 bits.
 * Currencies are 32-bit, and multiplying them raises a gain equal to the difference between the
 * multiplied and the old total.
 */
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "actors/score_controller.h"

namespace {

TEST(ScoreTest, IncrementRaisesTheLow32BitsButAddsTheWholeAmount) {
  Engine::Scene scene;
  auto& score = scene.CreateGameObject("score").AddComponent<ScoreController>();
  std::vector<int32_t> raised;
  score.onScore.Add([&](int32_t inc, Engine::Transform*, ScoreType) { raised.push_back(inc); });
  score.IncScore(10, nullptr, ScoreType::DEFAULT_SCORE);
  score.IncScore(5, nullptr, ScoreType::DEFAULT_SCORE);
  // 2^32 + 3 has 3 in its low 32 bits, which is all the event can show.
  score.IncScore((int64_t{1} << 32) + 3, nullptr, ScoreType::DEFAULT_SCORE);
  EXPECT_EQ(raised, (std::vector<int32_t>{10, 5, 3}));
  EXPECT_EQ(score.Score(), 15 + (int64_t{1} << 32) + 3);
  score.Reset();
  EXPECT_EQ(score.Score(), 0);
}

struct MultiplyCase {
  int32_t multiplier;
  int32_t won;
  int32_t expectedGain;
};

class MultiplyTest : public ::testing::TestWithParam<MultiplyCase> {};

TEST_P(MultiplyTest, BanksOnlyTheDifferenceOncePerRun) {
  const auto c = GetParam();
  // Declared before the controller that receives its address, so it outlives it.
  CoreCurrenciesDef def;
  def.currencyMultiplier = c.multiplier;
  CoreCurrenciesController currencies;
  currencies.Setup(&def);
  std::vector<int32_t> gains;
  int multiplied = 0;
  currencies.onWinCurrencies.Add([&](int32_t count, Engine::Transform*) { gains.push_back(count); });
  currencies.onMultiplyCurrencies.Add([&] { ++multiplied; });
  currencies.WinCurrency(c.won, nullptr);
  currencies.MultiplyCurrencies(nullptr);
  // The repeat must have no effect; otherwise a third gain would be listed and the multiply event
  // counted twice.
  currencies.MultiplyCurrencies(nullptr);
  EXPECT_EQ(gains, (std::vector<int32_t>{c.won, c.expectedGain}));
  EXPECT_EQ(currencies.CurrenciesWon(), c.won * c.multiplier);
  EXPECT_EQ(multiplied, 1);
  currencies.Reset();  // the next run may multiply again
  EXPECT_FALSE(currencies.CurrenciesMultiplied());
  EXPECT_EQ(currencies.CurrenciesWon(), 0);
}

// With 7 won, a factor of 3 gains 21 - 7 = 14. A factor of 1 still raises a gain of 0, and a
// factor of 0 takes the 7 back.
INSTANTIATE_TEST_SUITE_P(Multipliers, MultiplyTest,
                         ::testing::Values(MultiplyCase{3, 7, 14}, MultiplyCase{1, 7, 0},
                                           MultiplyCase{0, 7, -7}));

// A player's totals stop at the ends of their range rather than wrap.
TEST(ScoreTest, TotalsSaturate) {
  constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();
  constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
  Engine::Scene scene;
  auto& score = scene.CreateGameObject("score").AddComponent<ScoreController>();
  std::vector<int32_t> raised;
  score.onScore.Add([&](int32_t inc, Engine::Transform*, ScoreType) { raised.push_back(inc); });
  score.IncScore(kMax64 - 1, nullptr, ScoreType::DEFAULT_SCORE);
  // Only the total is held at the limit; the event still carries the 5 that was asked for.
  score.IncScore(5, nullptr, ScoreType::DEFAULT_SCORE);
  EXPECT_EQ(score.Score(), kMax64);
  EXPECT_EQ(raised.back(), 5);
  score.Reset();
  score.IncScore(kMin64 + 1, nullptr, ScoreType::DEFAULT_SCORE);
  score.IncScore(-5, nullptr, ScoreType::DEFAULT_SCORE);
  EXPECT_EQ(score.Score(), kMin64);

  struct Case {
    int32_t multiplier, won, gain, total;
  };
  // The gain is clamped first, then added with a clamp of its own. 3 x 1073741823 - 1073741823 =
  // 2147483646 still fits as a gain, but the sum does not and stops at kMax32. With kMin32 x 1 the
  // gain of kMin32 - 1 is clamped to kMin32, so the total ends at kMin32 + 1.
  for (const Case& c : {Case{kMax32, 7, kMax32, kMax32}, Case{3, kMax32 / 2, kMax32 - 1, kMax32},
                        Case{kMin32, 1, kMin32, kMin32 + 1}, Case{2, kMax32, kMax32, kMax32}}) {
    CoreCurrenciesDef def;
    def.currencyMultiplier = c.multiplier;
    CoreCurrenciesController currencies;
    currencies.Setup(&def);
    std::vector<int32_t> gains;
    currencies.onWinCurrencies.Add([&](int32_t count, Engine::Transform*) { gains.push_back(count); });
    currencies.WinCurrency(c.won, nullptr);
    currencies.MultiplyCurrencies(nullptr);
    EXPECT_EQ(gains, (std::vector<int32_t>{c.won, c.gain})) << c.multiplier << " x " << c.won;
    EXPECT_EQ(currencies.CurrenciesWon(), c.total) << c.multiplier << " x " << c.won;
  }
}

TEST(CurrenciesTest, ZeroGainIsStillRaised) {
  CoreCurrenciesController currencies;
  int raised = 0;
  // Adds one only when the amount is zero, so a result of 1 proves both the call and what it
  // carried.
  currencies.onWinCurrencies.Add([&](int32_t count, Engine::Transform*) { raised += count == 0; });
  currencies.WinCurrency(0, nullptr);
  EXPECT_EQ(raised, 1);
}

}  // namespace
