/*
 * Checks which cohort a player gets and which feature flags follow from it. The draw tests run
 * over many seeds and compare each result with the band that the generator's first number falls
 * in. The provider tests replace storage with a string and two counters, and the feature tests
 * extend that fixture with a controller that asks the provider for the cohort. Setup has to come
 * before a cohort is read or set, since the provider loads and saves through the functions given
 * there.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/random.h"
#include "toolkit/abtests/ab_cohorts.h"
#include "toolkit/abtests/ab_features.h"

namespace {

using Vorn::Toolkit::ABTests::ABCohortsDef;
using Vorn::Toolkit::ABTests::ABFeature;
using Vorn::Toolkit::ABTests::ABFeaturesController;
using Vorn::Toolkit::ABTests::ABFeaturesDef;
using Vorn::Toolkit::ABTests::ToolkitABCohortProvider;

// The draw of a generator in the state seed gives: what the cohort draw reads first.
double FirstDraw(int32_t seed) {
  // Uses a generator of its own, so looking at the number does not use up the one the real draw
  // will read.
  Engine::SeededRandom g(seed);
  return g.NextDouble();
}

TEST(CohortDraw, EachCohortTakesItsShareInOrderAndTheRestGetsTheFallback) {
  ABCohortsDef def;
  def.cohortPercentageChance = 0.25f;
  def.cohorts = {"A", "B"};
  std::map<std::string, int> seen;
  for (int32_t seed = 0; seed < 200; ++seed) {
    const double r = FirstDraw(seed);
    // Bands of 0.25 in order, upper ends included: Control to 0.25, A to 0.5, B to 0.75, and the
    // fallback, also Control, above that. For example, r = 0.6 gives B.
    const char* expected = r <= 0.25 ? "Control" : r <= 0.5 ? "A" : r <= 0.75 ? "B" : "Control";
    Engine::SeededRandom g(seed);
    const std::string cohort = ToolkitABCohortProvider::DrawRandomCohort(g, &def);
    ASSERT_EQ(cohort, expected) << "r = " << r;
    // The top band returns Control too, so it is counted under a name of its own. Otherwise the
    // first band could hide an empty last one.
    ++seen[r > 0.75 ? "past the last" : cohort];
  }
  // 200 seeds over four equal bands make about 50 each. More than 20 leaves room for chance and
  // still shows that every band was tried.
  for (const char* bucket : {"Control", "A", "B", "past the last"}) EXPECT_GT(seen[bucket], 20) << bucket;

  def.fallbackCohort.clear();  // the old rule: past the last cohort is no cohort
  for (int32_t seed = 0; seed < 200; ++seed) {
    Engine::SeededRandom g(seed);
    if (FirstDraw(seed) > 0.75) {
      EXPECT_EQ(ToolkitABCohortProvider::DrawRandomCohort(g, &def), "");
    }
  }
}

TEST(CohortDraw, AChanceOfOneOrMorePutsEverybodyInControl) {
  // At 1 the first band already covers every number the generator gives. A chance of 3 has to
  // behave the same and leave nothing for A or B.
  for (float chance : {1.0f, 3.0f}) {
    ABCohortsDef def;
    def.cohortPercentageChance = chance;
    def.cohorts = {"A", "B"};
    for (int32_t seed = 0; seed < 50; ++seed) {
      Engine::SeededRandom g(seed);
      EXPECT_EQ(ToolkitABCohortProvider::DrawRandomCohort(g, &def), "Control");
    }
  }
}

class CohortProviderTest : public ::testing::Test {
 protected:
  CohortProviderTest() {
    def.cohortPercentageChance = 0.25f;
    def.cohorts = {"A", "B"};
    provider = &scene.CreateGameObject("Cohorts").AddComponent<ToolkitABCohortProvider>();
    provider->cohortsDef = &def;
  }
  // Calling this again stands for the next start of the game: the provider is set up anew while
  // the saved string and the counters carry on.
  void Launch() {
    provider->Setup(
        [this] {
          ++reads;
          return saved;
        },
        [this](const std::string& c) {
          saved = c;
          ++saves;
        });
  }

  Engine::Scene scene;
  ABCohortsDef def;
  ToolkitABCohortProvider* provider = nullptr;
  std::string saved;
  int reads = 0;
  int saves = 0;
};

TEST_F(CohortProviderTest, ACohortIsDrawnOnceSavedAndReadBackByTheNextLaunch) {
  Launch();
  const std::string first = provider->GetPlayerCohort();
  EXPECT_FALSE(first.empty()) << "every draw lands in a cohort";
  EXPECT_EQ(saved, first);
  EXPECT_EQ(provider->GetPlayerCohort(), first);
  // The second question is answered from memory, so storage is read once and written once.
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(saves, 1);
  Launch();  // the next launch
  EXPECT_EQ(provider->GetPlayerCohort(), first);
  // A cohort read back from storage is not saved again.
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(provider->GetAvailableCohorts(), (std::vector<std::string>{"Control", "A", "B"}));
}

TEST_F(CohortProviderTest, ASavedCohortNoLongerConfiguredIsStillThePlayers) {
  // This name is not among Control, A and B. A saved value is taken as it is, so changing the
  // configuration does not move a player to another cohort.
  saved = "Retired";
  Launch();
  EXPECT_EQ(provider->GetPlayerCohort(), "Retired");
}

TEST_F(CohortProviderTest, WithoutSetupItLogsAndKeepsNothing) {
  Engine::LogCapture log;
  EXPECT_EQ(provider->GetPlayerCohort(), "");
  // With no function to save through, the cohort is not kept even in memory: the last check still
  // gets an empty name.
  provider->SetCurrentCohort("A");
  EXPECT_TRUE(log.Has(Engine::LogLevel::Error,
                      "Please call setup of ToolkitABCohortProvider with a valid getSavedCohortDelegate"));
  EXPECT_TRUE(log.Has(Engine::LogLevel::Error,
                      "Please call setup of ToolkitABCohortProvider with a valid set saveCohortDelegate"));
  EXPECT_EQ(provider->GetPlayerCohort(), "");
}

// The base constructor runs first, so the provider already exists when the controller is linked to
// it.
class FeaturesTest : public CohortProviderTest {
 protected:
  FeaturesTest() {
    // B appears twice on purpose: true comes first and false after it, so a player in B gets
    // false. A gets true, and Control matches nothing and keeps the default, false.
    ABFeature bigCrowds{"big_crowds", false, {{"A", true}, {"B", true}, {"B", false}}};
    ABFeature fastTilt{"fast_tilt", true, {{"Control", false}}};
    features.features = {bigCrowds, fastTilt};
    controller = &scene.CreateGameObject("Features").AddComponent<ABFeaturesController>();
    controller->cohortProvider = provider;
    controller->def = &features;
    Launch();
  }
  ABFeaturesDef features;
  ABFeaturesController* controller = nullptr;
};

TEST_F(FeaturesTest, FlagsFollowTheCohortAndTheLastMatchingModifierWins) {
  struct Case {
    const char* cohort;
    bool bigCrowds;
    bool fastTilt;
  };
  for (const Case& c : {Case{"Control", false, false}, Case{"A", true, true}, Case{"B", false, true}}) {
    SCOPED_TRACE(c.cohort);
    provider->SetCurrentCohort(c.cohort);
    // Asks with the cache and then without it, and both have to agree. An unknown feature is off
    // either way.
    for (bool useCache : {true, false}) {
      EXPECT_EQ(controller->IsFeatureActive("big_crowds", useCache), c.bigCrowds);
      EXPECT_EQ(controller->IsFeatureActive("fast_tilt", useCache), c.fastTilt);
      EXPECT_FALSE(controller->IsFeatureActive("unknown", useCache));
    }
  }
}

TEST_F(FeaturesTest, ANewCohortNeverReadsTheOldCohortsCachedFlags) {
  provider->SetCurrentCohort("A");
  // Puts true into the cache for A. Had the cached flag been kept without regard to the cohort,
  // Control would get true below.
  EXPECT_TRUE(controller->IsFeatureActive("big_crowds", true));
  provider->SetCurrentCohort("Control");
  EXPECT_FALSE(controller->IsFeatureActive("big_crowds", true));
}

}  // namespace
