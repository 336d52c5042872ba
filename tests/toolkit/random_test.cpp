/*
 * Tests a seedable generator, the global generator built on it, a set of range and list helpers,
 * and a weighted pool draw. Two techniques carry much of the work: twin generators started from
 * one seed are stepped side by side, and SaveState() results are compared to show how far a
 * generator has moved. The statistical tests count outcomes over many draws from a fixed seed, so
 * a given implementation passes or fails the same way on each run. Case tables feed the
 * parameterized suites, and their name fields become the test name suffixes. Tests of the global
 * generator go through a fixture that installs its own generator and removes it afterwards.
 */
#include "engine/random.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <list>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "toolkit/random/random_extensions.h"
#include "toolkit/random/random_pool.h"

namespace {

using Engine::SeededRandom;
using Vorn::Toolkit::RandomExtensions;
using Vorn::Toolkit::RandomPoolElement;
using Vorn::Toolkit::RandomPoolUtils;
using Vorn::Toolkit::RandomState;

// Both limits serve as seeds, range bounds and pool weights, because arithmetic that works for
// small values can overflow there.
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

// Builds a saved state by hand: the state word fills bytes 0 to 7 and the increment bytes 8 to 15,
// least significant byte first. For example, a state of 0x0102 gives bytes[0] = 0x02 and bytes[1]
// = 0x01. Shifting instead of copying memory keeps this layout the same on any host byte order.
SeededRandom::State StateBytes(uint64_t state, uint64_t inc) {
  SeededRandom::State bytes{};
  for (int i = 0; i < 8; ++i) {
    // The cast keeps the low eight bits, so each shift by 8 * i selects byte i of the word.
    bytes[i] = static_cast<uint8_t>(state >> (8 * i));
    bytes[8 + i] = static_cast<uint8_t>(inc >> (8 * i));
  }
  return bytes;
}

// Takes the generator by reference, so the caller's generator moves on by n draws. Some tests use
// that side effect alone and drop the returned values.
std::vector<int32_t> Draws(SeededRandom& random, int n) {
  std::vector<int32_t> out;
  for (int i = 0; i < n; ++i) out.push_back(random.Next());
  return out;
}

// --- SeededRandom: determinism -----------------------------------------------------------------

TEST(SeededRandomDeterminism, SameSeedGivesSameSequenceAcrossAllDrawKinds) {
  SeededRandom first(20240611);
  SeededRandom second(20240611);
  // The three kinds of draw are interleaved so that a difference in how much one of them consumes
  // would also upset the draws that follow it.
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(first.Next(), second.Next());
    ASSERT_EQ(first.Next(-50, 50), second.Next(-50, 50));
    ASSERT_EQ(first.NextDouble(), second.NextDouble());
  }
}

TEST(SeededRandomDeterminism, NearbyAndSignedSeedsGiveUnrelatedStreams) {
  // Zero, neighbouring values, a negative seed and both int limits are the inputs where weak seed
  // mixing or a sign error would make streams coincide.
  const std::array<int32_t, 6> seeds = {0, 1, 2, -1, kIntMax, kIntMin};
  std::set<std::vector<int32_t>> streams;
  for (int32_t seed : seeds) {
    SeededRandom random(seed);
    streams.insert(Draws(random, 4));
  }
  // The set drops duplicates, so its size matches the seed count only when all the four-draw
  // prefixes differ.
  EXPECT_EQ(streams.size(), seeds.size());
}

// The published SplitMix64 outputs for seed 1234567 become the state and the (odd) increment.
TEST(SeededRandomDeterminism, SeedIsExpandedThroughSplitMix64) {
  EXPECT_EQ(SeededRandom(1234567).SaveState(), StateBytes(6457827717110365317ULL, 3203168211198807973ULL));
}

// pcg32_srandom_r(42, 54) from the reference implementation, and its first six outputs.
TEST(SeededRandomDeterminism, StepMatchesReferencePcg32) {
  constexpr uint64_t kMultiplier = 6364136223846793005ULL;
  // The increment is 2 * 54 + 1 = 109. It must be odd for the underlying generator to reach its
  // full period.
  const uint64_t inc = (54ULL << 1u) | 1u;
  // Seeding starts from state 0, and one step from 0 gives 0 * kMultiplier + inc, which is just
  // inc. The remaining lines add the seed, 109 + 42 = 151, and take a second step, with unsigned
  // arithmetic wrapping modulo 2^64.
  uint64_t state = inc;
  state += 42;
  state = state * kMultiplier + inc;
  SeededRandom random = SeededRandom::FromState(StateBytes(state, inc));

  const std::array<uint32_t, 6> reference = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                             0x83d2f293, 0xbfa4784b, 0xcbed606e};
  // One NextDouble() uses two 32-bit outputs, so the six reference values are checked as three
  // pairs.
  for (int i = 0; i < 6; i += 2) {
    // The first output of a pair forms the high half. Shifting the 64 bits right by 11 leaves 53,
    // the precision of a double, so scaling by 2^-53 is exact and the results can be compared with
    // EXPECT_EQ.
    const uint64_t bits = ((uint64_t{reference[i]} << 32) | reference[i + 1]) >> 11;
    EXPECT_EQ(random.NextDouble(), static_cast<double>(bits) * 0x1.0p-53) << "pair " << i / 2;
  }
}

// --- SeededRandom: ranges ----------------------------------------------------------------------

TEST(SeededRandomRanges, NextCoversZeroToJustBelowIntMax) {
  SeededRandom random(7);
  // The two trackers start at opposite ends so that the first draw can replace both.
  int32_t lowest = kIntMax;
  int32_t highest = 0;
  for (int i = 0; i < 100000; ++i) {
    const int32_t value = random.Next();
    ASSERT_GE(value, 0);
    ASSERT_LT(value, kIntMax);
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
  }
  // Both ends of the range are reached, so no bit is stuck.
  EXPECT_LT(lowest, 1 << 20);
  // Each edge band is 2^20 wide out of about 2^31 values, or 1 in 2048, so 100000 draws should
  // land in it roughly 49 times.
  EXPECT_GT(highest, kIntMax - (1 << 20));
}

// Bounds for Next(min, max), shared by the suite of valid ranges and the suite of empty ones. In
// the latter, min is equal to or greater than max.
struct RangeCase {
  const char* name;
  int32_t min;
  int32_t max;
};

class SeededRandomRangeTest : public testing::TestWithParam<RangeCase> {};

TEST_P(SeededRandomRangeTest, StaysInsideHalfOpenRange) {
  const RangeCase& tc = GetParam();
  SeededRandom random(99);
  for (int i = 0; i < 20000; ++i) {
    // For FullInt the width max - min is 4294967295, which does not fit in int32_t, so the range
    // has to be computed in a wider or unsigned type.
    const int32_t value = random.Next(tc.min, tc.max);
    ASSERT_GE(value, tc.min);
    ASSERT_LT(value, tc.max);
  }
}

// SingleValue can yield only 4, because the upper bound 5 is excluded. The last lambda names each
// test after its case; such names must be unique within the suite and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Ranges, SeededRandomRangeTest,
                         testing::Values(RangeCase{"SingleValue", 4, 5}, RangeCase{"AroundZero", -3, 3},
                                         RangeCase{"Negative", -1000, -990},
                                         RangeCase{"FullInt", kIntMin, kIntMax},
                                         RangeCase{"TopEnd", kIntMax - 3, kIntMax},
                                         RangeCase{"BottomEnd", kIntMin, kIntMin + 3}),
                         [](const testing::TestParamInfo<RangeCase>& test) { return test.param.name; });

TEST(SeededRandomRanges, SmallRangeReachesEveryValue) {
  SeededRandom random(3);
  std::set<int32_t> seen;
  for (int i = 0; i < 1000; ++i) seen.insert(random.Next(-3, 3));
  // Comparing whole sets checks two things at once: no value outside -3 to 2 appears, and none of
  // the six is missing. With 1000 draws, the chance of missing one is negligible.
  EXPECT_EQ(seen, (std::set<int32_t>{-3, -2, -1, 0, 1, 2}));
}

class SeededRandomEmptyRangeTest : public testing::TestWithParam<RangeCase> {};

// An empty or reversed range is not an error: the first argument comes back. The untouched twin
// shows that the state did not move, so such a call cannot shift the values drawn after it.
TEST_P(SeededRandomEmptyRangeTest, ReturnsMinWithoutConsumingADraw) {
  const RangeCase& tc = GetParam();
  SeededRandom random(5);
  SeededRandom untouched(5);
  EXPECT_EQ(random.Next(tc.min, tc.max), tc.min);
  EXPECT_EQ(random.SaveState(), untouched.SaveState());
}

INSTANTIATE_TEST_SUITE_P(Ranges, SeededRandomEmptyRangeTest,
                         testing::Values(RangeCase{"Equal", 5, 5}, RangeCase{"Reversed", 7, 3},
                                         RangeCase{"ReversedExtremes", kIntMax, kIntMin}),
                         [](const testing::TestParamInfo<RangeCase>& test) { return test.param.name; });

// A span of 3 * 2^30 is where a plain modulo of 32 random bits hands the first third twice the
// share of the others.
TEST(SeededRandomRanges, HugeSpanIsNotModuloBiased) {
  SeededRandom random(11);
  // The span is 3221225472, too large for int32_t, so it is held in 64 bits. Added to kIntMin it
  // gives 1073741824, which fits again and becomes the exclusive upper bound.
  const int64_t span = 3LL << 30;
  const auto max = static_cast<int32_t>(kIntMin + span);
  std::array<int, 3> thirds{};
  const int draws = 30000;
  for (int i = 0; i < draws; ++i) {
    // Widening before the subtraction matters: the offset can reach 3221225471, which would
    // overflow int32_t.
    const int64_t offset = static_cast<int64_t>(random.Next(kIntMin, max)) - kIntMin;
    // Dividing by 2^30 maps the offset to 0, 1 or 2. Reducing 2^32 equally likely values modulo
    // the span would send the spare 2^30 values back into bucket 0, giving shares of 1/2, 1/4 and
    // 1/4.
    ++thirds[static_cast<std::size_t>(offset / (1LL << 30))];
  }
  // For a fair draw the standard deviation of a share is about 0.003, so a tolerance of 0.02
  // leaves ample room for chance yet still catches a share of 1/2 or 1/4.
  for (int count : thirds) EXPECT_NEAR(count / double(draws), 1.0 / 3.0, 0.02);
}

TEST(SeededRandomRanges, NextDoubleIsInUnitIntervalWithFiftyThreeBits) {
  SeededRandom random(13);
  // One value with a fractional part after scaling by 2^32 is enough to prove that finer bits are
  // in use, so the flag is checked once after the loop.
  bool usesLowBits = false;
  double sum = 0;
  const int draws = 30000;
  for (int i = 0; i < draws; ++i) {
    const double value = random.NextDouble();
    ASSERT_GE(value, 0.0);
    ASSERT_LT(value, 1.0);
    sum += value;
    // A value built from only 32 bits is a whole multiple of 2^-32.
    if (std::fmod(value * 0x1.0p32, 1.0) != 0.0) usesLowBits = true;
  }
  EXPECT_TRUE(usesLowBits);
  EXPECT_NEAR(sum / draws, 0.5, 0.02);
}

// --- SeededRandom: saved state -----------------------------------------------------------------

TEST(SeededRandomState, RestoredGeneratorContinuesTheSequence) {
  SeededRandom random(42);
  // Moving the generator through both kinds of draw first puts the saved state in mid-stream, so a
  // restore that went back to the seed would be noticed.
  Draws(random, 17);
  random.NextDouble();
  const SeededRandom::State saved = random.SaveState();
  SeededRandom restored = SeededRandom::FromState(saved);
  // Saving again straight after restoring must give the same bytes, which rules out any extra
  // mixing or drawing inside FromState().
  EXPECT_EQ(restored.SaveState(), saved);
  for (int i = 0; i < 50; ++i) {
    ASSERT_EQ(restored.Next(), random.Next());
    ASSERT_EQ(restored.Next(0, 6), random.Next(0, 6));
    ASSERT_EQ(restored.NextDouble(), random.NextDouble());
  }
}

// The two generators are made back to back with no pause, so their states have to differ even if
// the clock reads the same for both.
TEST(SeededRandomState, TimeSeededGeneratorsDiffer) {
  SeededRandom first = SeededRandom::FromTime();
  SeededRandom second = SeededRandom::FromTime();
  EXPECT_NE(first.SaveState(), second.SaveState());
}

// --- Global generator --------------------------------------------------------------------------

class GlobalRandomTest : public testing::Test {
 protected:
  void SetUp() override { Engine::Random::SetCurrent(&installed); }
  // TearDown() runs before the fixture's members are destroyed, so the global pointer is cleared
  // while the installed generator still exists and later tests never see a dangling address.
  void TearDown() override { Engine::Random::SetCurrent(nullptr); }

  SeededRandom installed{1};
};

// With nothing installed, Generator() has to supply a generator of its own. Asking twice and
// comparing addresses shows that the fallback is one lasting object, whose sequence can therefore
// continue between calls.
TEST_F(GlobalRandomTest, DrawsComeFromTheInstalledGeneratorOrTheFallback) {
  EXPECT_EQ(&Engine::Random::Generator(), &installed);
  Engine::Random::SetCurrent(nullptr);
  SeededRandom& fallback = Engine::Random::Generator();
  EXPECT_NE(&fallback, &installed);
  EXPECT_EQ(&Engine::Random::Generator(), &fallback);
}

TEST_F(GlobalRandomTest, InitStateReseedsTheCurrentGenerator) {
  // This draw moves the installed generator off its starting state. InitState() must then reseed
  // that same object in place and leave it exactly like a fresh SeededRandom(77).
  Engine::Random::Range(0, 10);
  Engine::Random::InitState(77);
  SeededRandom expected(77);
  EXPECT_EQ(installed.SaveState(), expected.SaveState());
}

TEST_F(GlobalRandomTest, ValueStaysInClosedUnitInterval) {
  float lowest = 1;
  float highest = 0;
  for (int i = 0; i < 30000; ++i) {
    const float value = Engine::Random::Value();
    ASSERT_GE(value, 0.0f);
    // The upper bound is inclusive here, unlike NextDouble(), so callers must allow for a value of
    // exactly 1.
    ASSERT_LE(value, 1.0f);
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
  }
  EXPECT_LT(lowest, 0.001f);
  EXPECT_GT(highest, 0.999f);
}

struct FloatRangeCase {
  const char* name;
  float min;
  float max;
};

// The fixture already derives from testing::Test, so the parameter comes from WithParamInterface.
// TestWithParam would add a second Test base.
class GlobalRandomFloatRangeTest : public GlobalRandomTest,
                                   public testing::WithParamInterface<FloatRangeCase> {};

TEST_P(GlobalRandomFloatRangeTest, StaysInsideClosedRange) {
  const FloatRangeCase& tc = GetParam();
  // Reversed bounds are legal input, so they are sorted before the check rather than passed to the
  // assertions as they stand.
  const float lo = std::min(tc.min, tc.max);
  const float hi = std::max(tc.min, tc.max);
  for (int i = 0; i < 20000; ++i) {
    const float value = Engine::Random::Range(tc.min, tc.max);
    ASSERT_GE(value, lo);
    ASSERT_LE(value, hi);
  }
}

// Tiny spans two neighbouring floats, so rounding must not step past either one. Huge has a width
// of 6e38, above the largest float of about 3.4e38, so a plain float subtraction max - min would
// become infinite.
INSTANTIATE_TEST_SUITE_P(
    Ranges, GlobalRandomFloatRangeTest,
    testing::Values(FloatRangeCase{"Unit", 0.0f, 1.0f}, FloatRangeCase{"Negative", -5.0f, -2.0f},
                    FloatRangeCase{"Reversed", 3.0f, -3.0f}, FloatRangeCase{"Degenerate", 2.5f, 2.5f},
                    FloatRangeCase{"Tiny", 1.0f, 1.0000001f}, FloatRangeCase{"Huge", -3e38f, 3e38f}),
    [](const testing::TestParamInfo<FloatRangeCase>& test) { return test.param.name; });

// Integer arguments select the overload with an exclusive upper bound, whereas the float overload
// includes both ends. An empty or reversed integer range gives back its first argument, so
// Range(9, 1) is 9.
TEST_F(GlobalRandomTest, IntRangeExcludesMaxAndReturnsMinWhenEmpty) {
  std::set<int32_t> seen;
  for (int i = 0; i < 1000; ++i) seen.insert(Engine::Random::Range(2, 5));
  EXPECT_EQ(seen, (std::set<int32_t>{2, 3, 4}));
  EXPECT_EQ(Engine::Random::Range(9, 9), 9);
  EXPECT_EQ(Engine::Random::Range(9, 1), 9);
}

// --- RandomExtensions: draws consumed ----------------------------------------------------------

// Level replays depend on every operation consuming a fixed number of draws.
struct DrawCountCase {
  const char* name;
  // Runs on one of two generators with equal seeds; its result is thrown away, because only the
  // generator's movement counts here.
  std::function<void(SeededRandom&)> operation;
  // Makes the plain draws that the operation is expected to use, on the other generator. An empty
  // body states that the operation draws nothing.
  std::function<void(SeededRandom&)> sameDraws;
};

class RandomExtensionsDrawCountTest : public testing::TestWithParam<DrawCountCase> {};

TEST_P(RandomExtensionsDrawCountTest, ConsumesExactlyTheDocumentedDraws) {
  const DrawCountCase& tc = GetParam();
  SeededRandom random(2024);
  SeededRandom twin(2024);
  tc.operation(random);
  tc.sameDraws(twin);
  // Equal states mean both generators moved equally far, so one draw too many fails just as one
  // too few does.
  EXPECT_EQ(random.SaveState(), twin.SaveState());
}

// These lists have static storage, so the lambdas below can use them without a capture and still
// match the std::function signature.
const std::vector<int> kOneElement = {42};
const std::vector<int> kThreeElements = {1, 2, 3};

// A choice with a single outcome, such as equal integer bounds or a list of one, uses no draw.
// Bool and the float MinMax each use one NextDouble(), while the integer MinMax uses one Next(),
// so swapping the kind of draw would change existing sequences.
INSTANTIATE_TEST_SUITE_P(
    Operations, RandomExtensionsDrawCountTest,
    testing::Values(
        DrawCountCase{"Bool", [](SeededRandom& r) { RandomExtensions::Bool(r); },
                      [](SeededRandom& r) { r.NextDouble(); }},
        DrawCountCase{"IntMinMax", [](SeededRandom& r) { RandomExtensions::MinMax(r, 3, 9); },
                      [](SeededRandom& r) { r.Next(); }},
        DrawCountCase{"IntMinMaxEqualBounds", [](SeededRandom& r) { RandomExtensions::MinMax(r, 4, 4); },
                      [](SeededRandom&) {}},
        DrawCountCase{"FloatMinMax", [](SeededRandom& r) { RandomExtensions::MinMax(r, 1.0f, 2.0f); },
                      [](SeededRandom& r) { r.NextDouble(); }},
        DrawCountCase{"ListIndexOfOne", [](SeededRandom& r) { RandomExtensions::ListIndex(r, 1); },
                      [](SeededRandom&) {}},
        DrawCountCase{"ListElemOfOne", [](SeededRandom& r) { RandomExtensions::ListElem(r, kOneElement); },
                      [](SeededRandom&) {}},
        DrawCountCase{"ListElemOfThree",
                      [](SeededRandom& r) { RandomExtensions::ListElem(r, kThreeElements); },
                      [](SeededRandom& r) { r.Next(); }}),
    [](const testing::TestParamInfo<DrawCountCase>& test) { return test.param.name; });

// --- RandomExtensions: values ------------------------------------------------------------------

TEST(RandomExtensionsValues, BoolIsFair) {
  SeededRandom random(8);
  int trues = 0;
  const int draws = 30000;
  for (int i = 0; i < draws; ++i) trues += RandomExtensions::Bool(random) ? 1 : 0;
  EXPECT_NEAR(trues / double(draws), 0.5, 0.02);
}

// The twin supplies the raw number behind each Bool(). The boundary belongs to the upper half: a
// draw of exactly 0.5 gives true.
TEST(RandomExtensionsValues, BoolIsTrueExactlyForUpperHalfOfTheRealDraw) {
  SeededRandom random(9);
  SeededRandom twin(9);
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(RandomExtensions::Bool(random), twin.NextDouble() >= 0.5);
  }
}

struct IntMinMaxCase {
  const char* name;
  int32_t a;
  int32_t b;
  // Holds the complete set of possible results. Comparing it for equality demands that both bounds
  // turn up and that nothing outside them does.
  std::set<int32_t> values;
};

class RandomExtensionsIntMinMaxTest : public testing::TestWithParam<IntMinMaxCase> {};

TEST_P(RandomExtensionsIntMinMaxTest, IncludesBothBoundsInEitherOrder) {
  const IntMinMaxCase& tc = GetParam();
  SeededRandom random(10);
  std::set<int32_t> seen;
  for (int i = 0; i < 2000; ++i) seen.insert(RandomExtensions::MinMax(random, tc.a, tc.b));
  EXPECT_EQ(seen, tc.values);
}

// Unlike Next(min, max), both bounds are included. TopOfInt shows why that needs care: turning the
// inclusive kIntMax into an exclusive bound by adding 1 would overflow int32_t.
INSTANTIATE_TEST_SUITE_P(
    Bounds, RandomExtensionsIntMinMaxTest,
    testing::Values(IntMinMaxCase{"Ordered", 1, 3, {1, 2, 3}}, IntMinMaxCase{"Reversed", 3, 1, {1, 2, 3}},
                    IntMinMaxCase{"Negative", -2, -4, {-4, -3, -2}}, IntMinMaxCase{"Equal", 6, 6, {6}},
                    IntMinMaxCase{"TopOfInt", kIntMax, kIntMax - 1, {kIntMax - 1, kIntMax}},
                    IntMinMaxCase{"BottomOfInt", kIntMin + 1, kIntMin, {kIntMin, kIntMin + 1}}),
    [](const testing::TestParamInfo<IntMinMaxCase>& test) { return test.param.name; });

TEST(RandomExtensionsValues, IntMinMaxArgumentOrderDoesNotChangeTheDraw) {
  SeededRandom forward(12);
  SeededRandom backward(12);
  for (int i = 0; i < 500; ++i) {
    // Equal results from equal seeds mean the integer bounds are put in order before the draw is
    // applied. The float overload behaves differently and measures from its first argument.
    ASSERT_EQ(RandomExtensions::MinMax(forward, -7, 20), RandomExtensions::MinMax(backward, 20, -7));
  }
}

// One Next() draw cannot cover a span wider than 2^31 - 1; such a span keeps its lower part.
TEST(RandomExtensionsValues, IntMinMaxOverTheWholeIntRangeDoesNotOverflow) {
  SeededRandom random(14);
  for (int i = 0; i < 1000; ++i) {
    const int32_t value = RandomExtensions::MinMax(random, kIntMax, kIntMin);
    ASSERT_GE(value, kIntMin);
    // The largest value Next() returns is kIntMax - 1, or 2147483646. Added to kIntMin, that makes
    // -2 the highest result possible here.
    ASSERT_LE(value, kIntMin + (kIntMax - 1));
  }
}

TEST(RandomExtensionsValues, FloatMinMaxIsHalfOpenAndFollowsArgumentOrder) {
  SeededRandom random(15);
  // Starting outside the range on the far side makes the first draw replace both trackers.
  float lowest = 10;
  float highest = -10;
  for (int i = 0; i < 30000; ++i) {
    const float forward = RandomExtensions::MinMax(random, -2.0f, 4.0f);
    ASSERT_GE(forward, -2.0f);
    ASSERT_LT(forward, 4.0f);
    lowest = std::min(lowest, forward);
    highest = std::max(highest, forward);
    // Reversed bounds measure from the first argument: the range is (-2, 4].
    const float reversed = RandomExtensions::MinMax(random, 4.0f, -2.0f);
    // The open and closed ends swap with the arguments. Measuring from 4 with a width of -6, a
    // draw of 0 gives 4 itself, 0.5 gives 1, and -2 is approached but not reached.
    ASSERT_GT(reversed, -2.0f);
    ASSERT_LE(reversed, 4.0f);
  }
  EXPECT_LT(lowest, -1.99f);
  EXPECT_GT(highest, 3.99f);
  EXPECT_EQ(RandomExtensions::MinMax(random, 1.5f, 1.5f), 1.5f);
}

TEST(RandomExtensionsValues, ListIndexCoversEveryIndex) {
  for (int32_t count : {1, 2, 5}) {
    // The count doubles as the seed. For a count of 1, the sole valid index is 0.
    SeededRandom random(count);
    std::set<int32_t> seen;
    for (int i = 0; i < 500; ++i) seen.insert(RandomExtensions::ListIndex(random, count));
    std::set<int32_t> all;
    for (int32_t index = 0; index < count; ++index) all.insert(index);
    EXPECT_EQ(seen, all) << "count " << count;
  }
}

// Three generators with one seed show that a list, an array and a bare count of 4 lead to the same
// index each time. Only the size matters, so containers without random access work as well.
TEST(RandomExtensionsValues, ListIndexOfACollectionUsesItsSize) {
  const std::list<std::string> names = {"a", "b", "c", "d"};
  const std::array<float, 4> weights = {1, 2, 3, 4};
  SeededRandom fromList(16);
  SeededRandom fromArray(16);
  SeededRandom fromCount(16);
  for (int i = 0; i < 200; ++i) {
    const int32_t expected = RandomExtensions::ListIndex(fromCount, 4);
    ASSERT_EQ(RandomExtensions::ListIndex(fromList, names), expected);
    ASSERT_EQ(RandomExtensions::ListIndex(fromArray, weights), expected);
  }
}

TEST(RandomExtensionsValues, ListElemReturnsAnEntryOfTheListItself) {
  const std::vector<std::string> sections = {"ramp", "funnel", "bridge"};
  SeededRandom random(17);
  std::set<std::string> seen;
  for (int i = 0; i < 300; ++i) {
    const std::string& picked = RandomExtensions::ListElem(random, sections);
    // A const reference would also bind to a temporary copy, so the address is checked against the
    // vector's storage to prove that the entry itself was returned.
    ASSERT_GE(&picked, sections.data());
    ASSERT_LT(&picked, sections.data() + sections.size());
    seen.insert(picked);
  }
  EXPECT_EQ(seen.size(), sections.size());
}

// An empty list has no element to refer to, so the call throws. The state comparison shows that
// the check comes before any draw, and a caller that catches the exception can go on with an
// unchanged sequence.
TEST(RandomExtensionsValues, ListElemOfAnEmptyListThrowsWithoutDrawing) {
  SeededRandom random(18);
  const SeededRandom::State before = random.SaveState();
  EXPECT_THROW(RandomExtensions::ListElem(random, std::vector<int>{}), std::out_of_range);
  EXPECT_EQ(random.SaveState(), before);
}

// --- RandomExtensions: save and restore --------------------------------------------------------

TEST(RandomExtensionsState, RestoreContinuesWhereSaveWas) {
  SeededRandom random(19);
  Draws(random, 5);
  const RandomState saved = RandomExtensions::Save(random);
  // The saved state is a vector whose length is not fixed by its type, so its size is checked here
  // and Restore() depends on it.
  EXPECT_EQ(saved.State.size(), SeededRandom::kStateSize);
  SeededRandom restored = RandomExtensions::Restore(saved);
  for (int i = 0; i < 50; ++i) {
    ASSERT_EQ(RandomExtensions::MinMax(restored, 0, 100), RandomExtensions::MinMax(random, 0, 100));
  }
}

class RandomExtensionsBadStateTest : public testing::TestWithParam<std::size_t> {};

TEST_P(RandomExtensionsBadStateTest, RestoreRejectsAWrongSize) {
  // The parameter is the number of bytes. They all hold the same filler, so size is the one thing
  // that varies between cases.
  const RandomState state{std::vector<uint8_t>(GetParam(), 0xAB)};
  EXPECT_THROW(RandomExtensions::Restore(state), std::invalid_argument);
}

// The sizes one below and one above the valid one catch a check that tests in one direction only.
INSTANTIATE_TEST_SUITE_P(Sizes, RandomExtensionsBadStateTest,
                         testing::Values(0u, SeededRandom::kStateSize - 1, SeededRandom::kStateSize + 1,
                                         64u));

// --- RandomPoolUtils ---------------------------------------------------------------------------

std::vector<RandomPoolElement<int>> PoolOfWeights(const std::vector<int32_t>& weights) {
  // Elements are 1, 2, 3... so that the default 0 is distinguishable from a real draw.
  std::vector<RandomPoolElement<int>> pool;
  // Weights {0, 3} give element 1 with weight 0 and element 2 with weight 3, so a drawn element
  // minus one is its index in the pool.
  for (std::size_t i = 0; i < weights.size(); ++i) {
    pool.push_back({static_cast<int>(i) + 1, weights[i]});
  }
  return pool;
}

struct PoolSumCase {
  const char* name;
  std::vector<int32_t> weights;
  int32_t total;
};

class RandomPoolMaxValueTest : public testing::TestWithParam<PoolSumCase> {};

// The sum takes weights as they are, including those that can never be drawn: {5, -2, 1} gives 4,
// not 6.
TEST_P(RandomPoolMaxValueTest, SumsEveryWeight) {
  EXPECT_EQ(RandomPoolUtils::getPoolMaxValue(PoolOfWeights(GetParam().weights)), GetParam().total);
}

// WrapsOnOverflow expects two's complement wrapping, 2147483647 + 1 becoming -2147483648, rather
// than a clamp or an exception.
INSTANTIATE_TEST_SUITE_P(Pools, RandomPoolMaxValueTest,
                         testing::Values(PoolSumCase{"Empty", {}, 0}, PoolSumCase{"Ones", {1, 1}, 2},
                                         PoolSumCase{"ZeroIncluded", {0, 3}, 3},
                                         PoolSumCase{"NegativeIncluded", {5, -2, 1}, 4},
                                         PoolSumCase{"WrapsOnOverflow", {kIntMax, 1}, kIntMin}),
                         [](const testing::TestParamInfo<PoolSumCase>& test) { return test.param.name; });

struct PoolShareCase {
  const char* name;
  std::vector<int32_t> weights;
  std::vector<double> shares;  // expected share of each entry, in pool order
};

class RandomPoolShareTest : public testing::TestWithParam<PoolShareCase> {};

// The expected shares follow from tickets numbered 0 to the total inclusive, one more than the
// total. For weights {1, 2, 3} that makes seven: tickets 0 and 1 go to the first entry, 2 and 3 to
// the second, 4 to 6 to the third.
TEST_P(RandomPoolShareTest, DrawsEachEntryWithItsShare) {
  const PoolShareCase& tc = GetParam();
  const std::vector<RandomPoolElement<int>> pool = PoolOfWeights(tc.weights);
  SeededRandom random(31);
  // Elements start at 1, so they index this array directly and slot 0 is left for the default
  // value.
  std::vector<int> counts(pool.size() + 1, 0);  // [0] counts defaults
  const int draws = 30000;
  for (int i = 0; i < draws; ++i) {
    const int element = RandomPoolUtils::DrawElementFromPool(random, pool);
    ASSERT_GE(element, 0);
    ASSERT_LE(element, static_cast<int>(pool.size()));
    ++counts[static_cast<std::size_t>(element)];
  }
  EXPECT_EQ(counts[0], 0) << "no draw may fall through to the default";
  for (std::size_t i = 0; i < pool.size(); ++i) {
    EXPECT_NEAR(counts[i + 1] / double(draws), tc.shares[i], 0.02) << "entry " << i;
  }
}

// In NegativeWeightShrinksTheRange the total is -1 + 1 + 1 = 1. The negative entry is passed over
// in the walk but still lowers the total, which leaves the last entry without a ticket.
INSTANTIATE_TEST_SUITE_P(
    Pools, RandomPoolShareTest,
    testing::Values(
        // The first drawable entry also owns ticket 0.
        PoolShareCase{"EqualWeights", {1, 1}, {2.0 / 3, 1.0 / 3}},
        PoolShareCase{"ThreeWeights", {1, 2, 3}, {2.0 / 7, 2.0 / 7, 3.0 / 7}},
        PoolShareCase{"Single", {5}, {1.0}},
        // A weight-0 entry is skipped before the comparison, so ticket 0 goes to the next one.
        PoolShareCase{"LeadingZeroWeight", {0, 3}, {0.0, 1.0}},
        PoolShareCase{"ZeroWeightInTheMiddle", {2, 0, 2}, {3.0 / 5, 0.0, 2.0 / 5}},
        // A negative weight shrinks the ticket range: tickets 0..1 all land on the second entry.
        PoolShareCase{"NegativeWeightShrinksTheRange", {-1, 1, 1}, {0.0, 1.0, 0.0}}),
    [](const testing::TestParamInfo<PoolShareCase>& test) { return test.param.name; });

struct PoolDefaultCase {
  const char* name;
  std::vector<int32_t> weights;
};

class RandomPoolDefaultTest : public testing::TestWithParam<PoolDefaultCase> {};

// A pool that cannot be drawn from is not an error. It yields a value-initialized element, here 0,
// which PoolOfWeights() never assigns to an entry.
TEST_P(RandomPoolDefaultTest, UndrawablePoolYieldsTheDefaultElement) {
  const std::vector<RandomPoolElement<int>> pool = PoolOfWeights(GetParam().weights);
  SeededRandom random(32);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(RandomPoolUtils::DrawElementFromPool(random, pool), 0);
}

// NegativeTotal holds an entry of weight 3, but the total of -2 rules out a draw altogether.
// OverflowedTotal also ends at -2, since 2147483647 added to itself wraps around.
INSTANTIATE_TEST_SUITE_P(Pools, RandomPoolDefaultTest,
                         testing::Values(PoolDefaultCase{"Empty", {}}, PoolDefaultCase{"AllZero", {0, 0}},
                                         PoolDefaultCase{"AllBelowOne", {0, -3}},
                                         PoolDefaultCase{"NegativeTotal", {-5, 3}},
                                         PoolDefaultCase{"OverflowedTotal", {kIntMax, kIntMax}}),
                         [](const testing::TestParamInfo<PoolDefaultCase>& test) { return test.param.name; });

TEST(RandomPoolDraw, LargestTotalStillDrawsWithoutOverflow) {
  // The weights add up to exactly kIntMax, the largest total that does not wrap. An exclusive
  // bound of total + 1 would overflow at this point.
  const std::vector<RandomPoolElement<int>> pool = PoolOfWeights({kIntMax - 1, 1});
  SeededRandom random(33);
  for (int i = 0; i < 100; ++i) {
    const int element = RandomPoolUtils::DrawElementFromPool(random, pool);
    // The second entry has a weight of 1 against more than two billion, so the test accepts either
    // entry and rules out just the default 0.
    ASSERT_TRUE(element == 1 || element == 2);
  }
}

TEST(RandomPoolDraw, WorksForNonIntegralElementsWithDefaultWeights) {
  // The weights are left at their default. The share of 2/3 checked below fits a default of 1:
  // tickets 0 and 1 go to the first entry and ticket 2 to the second.
  std::vector<RandomPoolElement<std::string>> pool(2);
  pool[0].element = "easy";
  pool[1].element = "hard";
  SeededRandom random(34);
  int easy = 0;
  const int draws = 30000;
  for (int i = 0; i < draws; ++i) easy += RandomPoolUtils::DrawElementFromPool(random, pool) == "easy";
  EXPECT_NEAR(easy / double(draws), 2.0 / 3, 0.02);
  EXPECT_EQ(RandomPoolUtils::DrawElementFromPool(random, std::vector<RandomPoolElement<std::string>>{}), "");
}

TEST(RandomPoolDraw, SameSeedDrawsTheSameSequence) {
  const std::vector<RandomPoolElement<int>> pool = PoolOfWeights({3, 1, 4, 1, 5});
  SeededRandom first(35);
  SeededRandom second(35);
  for (int i = 0; i < 500; ++i) {
    ASSERT_EQ(RandomPoolUtils::DrawElementFromPool(first, pool),
              RandomPoolUtils::DrawElementFromPool(second, pool));
  }
}

}  // namespace
