/*
 * The tests generate the section list of a level from a small progression and check its contents,
 * its log entries and its use of the random generator. A level is made of an optional fixed first
 * and last section around a middle that is either forced or drawn by difficulty. Drawn templates
 * leave a pool, which is refilled when a difficulty runs out. ProgressionBuilder holds the
 * progression: AddSection makes a template that can be drawn, while MakeTemplate makes one outside
 * the drawable list. A LogCapture has to exist before the call whose messages it counts.
 */
#include "gameflow/level_generator.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "progression_builder.h"

namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Engine::SeededRandom;
using TestSupport::Difficulties;
using TestSupport::ProgressionBuilder;

// ---- positions and pools ----------------------------------------------------------------------

struct PositionCase {
  const char* name;
  bool initial;
  bool final;
  std::vector<int32_t> expected;  // difficulties of the whole level; 7 = initial, 8 = final
};

class LevelPositions : public ::testing::TestWithParam<PositionCase> {};

// Even positions draw difficulty 0 from the main pool and odd ones difficulty 1 from the alt pool.
// Positions count from the start of the level, fixed ends included, so with an initial section the
// first drawn position is 1 and gives {7, 1, 0, 1, 0}.
TEST_P(LevelPositions, OddPositionsUseTheAltPool) {
  const PositionCase& c = GetParam();
  ProgressionBuilder b;
  // Three templates of each difficulty are enough for the three even and two odd positions, so no
  // refill takes place and the log stays empty.
  for (int i = 0; i < 3; ++i) b.AddSection("easy" + std::to_string(i), 0);
  for (int i = 0; i < 3; ++i) b.AddSection("hard" + std::to_string(i), 1);
  if (c.initial) b.progression.initialSection = b.MakeTemplate("initial", 7);
  if (c.final) b.progression.finalSection = b.MakeTemplate("final", 8);
  b.AddBand(1, 5, {{0, 1}}, {{1, 1}});
  LogCapture capture;
  SeededRandom random(3);
  const std::vector<Section*> level = LevelGenerator::GenerateLevel(b.core, 0, random);
  EXPECT_EQ(Difficulties(level), c.expected);
  EXPECT_EQ(capture.Entries().size(), 0u);
}

// The last argument names each case after its name field; GoogleTest accepts only letters, digits
// and underscores there.
INSTANTIATE_TEST_SUITE_P(LevelGenerator, LevelPositions,
                         ::testing::Values(PositionCase{"Neither", false, false, {0, 1, 0, 1, 0}},
                                           PositionCase{"InitialOnly", true, false, {7, 1, 0, 1, 0}},
                                           PositionCase{"FinalOnly", false, true, {0, 1, 0, 1, 8}},
                                           PositionCase{"Both", true, true, {7, 1, 0, 1, 8}}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(LevelGeneratorPools, EmptyAltPoolLeavesEveryPositionToTheMainPool) {
  ProgressionBuilder b;
  for (int i = 0; i < 3; ++i) b.AddSection("easy" + std::to_string(i), 0);
  for (int i = 0; i < 3; ++i) b.AddSection("hard" + std::to_string(i), 1);
  // Position 1 would ask the alt pool, but that is empty, so it takes difficulty 1 from the main
  // pool like its neighbours.
  b.AddBand(1, 3, {{1, 1}}, {});
  SeededRandom random(11);
  EXPECT_EQ(Difficulties(LevelGenerator::GenerateLevel(b.core, 0, random)), (std::vector<int32_t>{1, 1, 1}));
}

struct LengthCase {
  int32_t sectionCount;
  bool initial;
  bool final;
  std::size_t expectedSize;
};

class LevelLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(LevelLength, SectionCountIncludesTheFixedEnds) {
  const LengthCase& c = GetParam();
  ProgressionBuilder b;
  for (int i = 0; i < 4; ++i) b.AddSection("s" + std::to_string(i), 0);
  if (c.initial) b.progression.initialSection = b.MakeTemplate("initial", 0);
  if (c.final) b.progression.finalSection = b.MakeTemplate("final", 0);
  // There are only four templates, so the longer levels also rely on the pool being refilled.
  b.AddBand(1, c.sectionCount);
  SeededRandom random(1);
  EXPECT_EQ(LevelGenerator::GenerateLevel(b.core, 0, random).size(), c.expectedSize);
}

// A count of 3 with both ends leaves one section to draw. The ends are placed even if the count is
// too small for them, so 1 or 0 with both still gives 2. Negative counts act like 0, and INT32_MAX
// is cut to kMaxSectionCount with the ends included.
INSTANTIATE_TEST_SUITE_P(LevelGenerator, LevelLength,
                         ::testing::Values(LengthCase{0, false, false, 0}, LengthCase{-4, false, false, 0},
                                           LengthCase{3, false, false, 3}, LengthCase{3, true, true, 3},
                                           LengthCase{1, true, true, 2}, LengthCase{0, true, true, 2},
                                           LengthCase{4, true, false, 4},
                                           LengthCase{INT32_MAX, false, false, LevelDef::kMaxSectionCount},
                                           LengthCase{INT32_MAX, true, true, LevelDef::kMaxSectionCount}));

// ---- forced sections ---------------------------------------------------------------------------

TEST(LevelGeneratorForced, BandForcedSectionsAreTheMiddleAndDrawNothing) {
  ProgressionBuilder b;
  b.AddSection("drawable", 0);
  Section* initial = b.MakeTemplate("initial", 0);
  Section* last = b.MakeTemplate("final", 0);
  Section* f1 = b.MakeTemplate("f1", 2);
  Section* f2 = b.MakeTemplate("f2", 1);
  b.progression.initialSection = initial;
  b.progression.finalSection = last;
  // The band asks for 9 sections, but its forced list decides the length, and f2 stays before f1
  // as listed.
  b.AddBand(1, 9).forcedSections = {f2, f1};
  SeededRandom random(5);
  const auto before = random.SaveState();
  EXPECT_EQ(LevelGenerator::GenerateLevel(b.core, 0, random), (std::vector<Section*>{initial, f2, f1, last}));
  // An unchanged generator state proves that no random number was used, so forcing sections does
  // not shift later draws.
  EXPECT_EQ(random.SaveState(), before);
}

TEST(LevelGeneratorForced, ForceLevelReplacesEvenTheBandsForcedSections) {
  ProgressionBuilder b;
  Section* initial = b.MakeTemplate("initial", 0);
  Section* band = b.MakeTemplate("band", 0);
  Section* forced = b.MakeTemplate("forced", 0);
  b.progression.initialSection = initial;
  b.AddBand(1, 4).forcedSections = {band};
  // The same template may stand in the list twice, and both entries are kept. The fixed initial
  // section is still put in front.
  const std::vector<Section*> forceLevel{forced, forced};
  SeededRandom random(5);
  const auto before = random.SaveState();
  EXPECT_EQ(LevelGenerator::GenerateLevel(b.core, 0, random, &forceLevel),
            (std::vector<Section*>{initial, forced, forced}));
  EXPECT_EQ(random.SaveState(), before);
}

TEST(LevelGeneratorForced, EmptyForceLevelStillDraws) {
  ProgressionBuilder b;
  b.AddSection("a", 0);
  b.AddSection("b", 0);
  b.AddBand(1, 2);
  // The pointer passed below is not null, but a list without entries counts as no forcing, so the
  // band's two sections are drawn.
  const std::vector<Section*> forceLevel;
  SeededRandom random(5);
  EXPECT_EQ(LevelGenerator::GenerateLevel(b.core, 0, random, &forceLevel).size(), 2u);
}

// ---- running out and missing classes ------------------------------------------------------------

TEST(LevelGeneratorClasses, EveryTemplateOfTheDrawnClassCanComeUp) {
  ProgressionBuilder b;
  b.AddSection("other", 1);
  // These three follow a template of another difficulty, so their places in the section list do
  // not start at 0.
  const std::set<Section*> easy{b.AddSection("a", 0), b.AddSection("b", 0), b.AddSection("c", 0)};
  b.AddBand(1, 1);
  std::set<Section*> seen;
  // If draws are even, the chance that 40 seeds miss one of three templates is about 3 * (2/3)^40,
  // below one in a million.
  for (int32_t seed = 0; seed < 40; ++seed) {
    SeededRandom random(seed);
    seen.insert(LevelGenerator::GenerateLevel(b.core, 0, random).at(0));
  }
  EXPECT_EQ(seen, easy);
}

// Two templates of difficulty 0 serve three positions. The first two draws use up both, in either
// order; the third finds none left, logs once and refills, so it may repeat either of them.
TEST(LevelGeneratorClasses, ClassRunningOutIsRefilledFromTheWholeList) {
  for (int32_t seed = 0; seed < 20; ++seed) {
    ProgressionBuilder b;
    Section* a = b.AddSection("a", 0);
    Section* c = b.AddSection("c", 0);
    b.AddSection("other", 1);
    b.AddBand(1, 3);
    LogCapture capture;
    SeededRandom random(seed);
    const std::vector<Section*> level = LevelGenerator::GenerateLevel(b.core, 0, random);
    ASSERT_EQ(level.size(), 3u);
    EXPECT_EQ((std::set<Section*>{level[0], level[1]}), (std::set<Section*>{a, c})) << seed;
    EXPECT_TRUE(level[2] == a || level[2] == c) << seed;
    EXPECT_EQ(capture.Count(LogLevel::Info, "No more section with diff 0"), 1) << seed;
  }
}

TEST(LevelGeneratorClasses, MissingClassWarnsAndTakesAnyTemplate) {
  ProgressionBuilder b;
  b.AddSection("easy", 0);
  b.AddSection("hard", 1);
  b.AddBand(1, 2, {{5, 1}});
  LogCapture capture;
  SeededRandom random(2);
  // The only band covers index 0, so index 7 falls back to it as the last band. The warning still
  // names the level that was asked for, 7.
  const std::vector<Section*> level = LevelGenerator::GenerateLevel(b.core, 7, random);
  ASSERT_EQ(level.size(), 2u);
  for (Section* s : level) EXPECT_TRUE(s->difficulty == 0 || s->difficulty == 1);
  // Each of the two positions asks for difficulty 5 and finds nothing even after a refill, so both
  // messages appear twice.
  EXPECT_EQ(capture.Count(LogLevel::Info, "No more section with diff 5"), 2);
  EXPECT_EQ(capture.Count(LogLevel::Warning,
                          "No section with difficulty 5 found, referenced in level 7. Will use "
                          "random other difficulty"),
            2);
}

// DrawSection is called directly because it changes the pool it is given: the drawn template is
// removed, and a refill adds to it.
TEST(LevelGeneratorClasses, RefillTakesAvoidedTemplatesBackIntoThePool) {
  ProgressionBuilder b;
  Section* a0 = b.AddSection("a0", 0);
  Section* a1 = b.AddSection("a1", 0);
  Section* other = b.AddSection("other", 1);
  b.AddBand(1, 1);
  // This refers into the levels vector, so no band may be added after it.
  const LevelDef& level = b.progression.levels[0];
  std::vector<Section*> pool{a0, other};  // a1 avoided
  SeededRandom random(9);
  // a0 is the only template of difficulty 0 in the pool, so the result does not depend on the
  // seed.
  EXPECT_EQ(LevelGenerator::DrawSection(level, b.core, 0, 0, pool, random), a0);
  EXPECT_EQ(pool, (std::vector<Section*>{other}));

  Section* second = LevelGenerator::DrawSection(level, b.core, 0, 0, pool, random);
  ASSERT_TRUE(second == a0 || second == a1);
  // The refill brought back both a0 and a1 and one was drawn, so the other stands behind "other".
  // That entry was never drawn and must not be added a second time.
  EXPECT_EQ(pool, (std::vector<Section*>{other, second == a0 ? a1 : a0}));
}

// ---- replay and avoidance ---------------------------------------------------------------------

class LevelGeneratorReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 4; ++i) b.AddSection("easy" + std::to_string(i), 0);
    for (int i = 0; i < 3; ++i) b.AddSection("mid" + std::to_string(i), 1);
    for (int i = 0; i < 2; ++i) b.AddSection("hard" + std::to_string(i), 2);
    b.AddBand(1, 10, {{0, 2}, {1, 1}, {2, 1}}, {{1, 1}, {2, 1}});
    // Sections 0 to 3 are easy and 4 to 6 are mid, so these are the first template of each of
    // those two difficulties.
    previous = {b.progression.sections[0].Get(), b.progression.sections[4].Get()};
  }
  // The generator is created anew from the seed, so two calls start from the same state. The
  // nullptr means no forced level, and previous holds the templates to avoid.
  std::vector<Section*> Generate(int32_t seed) {
    SeededRandom random(seed);
    return LevelGenerator::GenerateLevel(b.core, 3, random, nullptr, &previous);
  }
  ProgressionBuilder b;
  std::vector<Section*> previous;
};

TEST_F(LevelGeneratorReplay, SameSeedGivesTheSameList) {
  std::set<std::vector<Section*>> distinct;
  for (int32_t seed = 0; seed < 30; ++seed) {
    const std::vector<Section*> first = Generate(seed);
    // Both runs share one progression, so equal lists also show that the first run left nothing
    // behind that changes the second.
    EXPECT_EQ(Generate(seed), first) << seed;
    distinct.insert(first);
  }
  EXPECT_GT(distinct.size(), 10u);  // the seed really drives the draws
}

// With a0 and a1 avoided, only a2 is left for the first position. The second finds difficulty 0
// used up, logs once and refills with the avoided ones too, so its result is left unchecked.
TEST(LevelGeneratorAvoidance, PreviousSectionsAreSkippedUntilTheirClassRunsOut) {
  for (int32_t seed = 0; seed < 20; ++seed) {
    ProgressionBuilder b;
    Section* a0 = b.AddSection("a0", 0);
    Section* a1 = b.AddSection("a1", 0);
    Section* a2 = b.AddSection("a2", 0);
    b.AddBand(1, 2);
    const std::vector<Section*> previous{a0, a1};
    LogCapture capture;
    SeededRandom random(seed);
    const std::vector<Section*> level = LevelGenerator::GenerateLevel(b.core, 0, random, nullptr, &previous);
    ASSERT_EQ(level.size(), 2u);
    EXPECT_EQ(level[0], a2) << seed;
    EXPECT_EQ(capture.Count(LogLevel::Info, "No more section with diff 0"), 1) << seed;
  }
}

// ---- invalid data -----------------------------------------------------------------------------

TEST(LevelGeneratorInvalidData, NoBandKeepsOnlyTheFixedEnds) {
  ProgressionBuilder b;
  b.AddSection("a", 0);
  Section* initial = b.MakeTemplate("initial", 0);
  Section* last = b.MakeTemplate("final", 0);
  b.progression.initialSection = initial;
  b.progression.finalSection = last;
  LogCapture capture;
  SeededRandom random(1);
  // Without a band there is no length and nothing to draw, yet the fixed ends are kept and a
  // single error is logged.
  EXPECT_EQ(LevelGenerator::GenerateLevel(b.core, 4, random), (std::vector<Section*>{initial, last}));
  EXPECT_EQ(capture.CountLevel(LogLevel::Error), 1);
}

TEST(LevelGeneratorInvalidData, DrawWithoutTemplatesLeavesThePositionOut) {
  ProgressionBuilder b;
  b.AddBand(1, 3);
  LogCapture capture;
  SeededRandom random(1);
  EXPECT_TRUE(LevelGenerator::GenerateLevel(b.core, 0, random).empty());
  // One error for each of the three positions: a failed draw skips its position and does not end
  // the loop or leave a null in the list.
  EXPECT_EQ(capture.CountLevel(LogLevel::Error), 3);
}

TEST(LevelGeneratorInvalidData, EmptyEntriesAreSkipped) {
  ProgressionBuilder b;
  Section* a = b.AddSection("a", 0);
  // Nulls at the front and at the back check both ends of the section list.
  b.progression.sections.insert(b.progression.sections.begin(), nullptr);
  b.progression.sections.emplace_back(nullptr);
  Section* forced = b.MakeTemplate("forced", 0);
  b.AddBand(1, 1).forcedSections = {nullptr, forced};
  // This band is level 1, after the band above for level 0. Only one usable template exists, so
  // its four positions all get it, the even ones through refills and the odd ones through the
  // fallback.
  b.AddBand(1, 4, {{0, 1}}, {{3, 1}});  // odd positions ask for a missing class: any template
  SeededRandom random(1);
  EXPECT_EQ(LevelGenerator::GenerateLevel(b.core, 0, random), (std::vector<Section*>{forced}));
  EXPECT_EQ(LevelGenerator::GenerateLevel(b.core, 1, random), (std::vector<Section*>{a, a, a, a}));
  // The null is dropped and the remaining entry still counts as a forced level, so the result has
  // one section instead of the band's four.
  const std::vector<Section*> forceLevel{nullptr, a};
  EXPECT_EQ(LevelGenerator::GenerateLevel(b.core, 1, random, &forceLevel), (std::vector<Section*>{a}));
}

TEST(LevelGeneratorInvalidData, NoProgressionGivesAnEmptyLevel) {
  // A bare CoreDef has no progression, so there are no fixed ends to keep either, unlike the case
  // without a band.
  CoreDef core;
  LogCapture capture;
  SeededRandom random(1);
  EXPECT_TRUE(LevelGenerator::GenerateLevel(core, 0, random).empty());
  EXPECT_EQ(capture.CountLevel(LogLevel::Error), 1);
}

}  // namespace
