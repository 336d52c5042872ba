// Counts a designer sets are bounded where they are read: a typo of a few digits is a problem
// with its file and pointer, never an allocation without end at the start of a level.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/ai_spawner.h"
#include "launcher/register_all.h"
#include "support/scene_fixture.h"
#include "toolkit/pooling/pools_manager.h"

namespace {

// Writes a one-template asset file with counts in it, loads it and checks what comes out. The
// parameterised suite feeds in one bad count at a time and compares the single entry in
// db.Problems() with the expected file, pointer and message. The plain test goes the other way and
// reads accepted counts back from the loaded components. SetUp registers the types first, because
// the JSON names its components by type.
class DesignerLimitsTest : public TestSupport::SceneFixture {
 protected:
  void SetUp() override { Launcher::RegisterAllTypes(); }
};

struct RunawayCase {
  // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  const char* component;  // one component with its fields, on a template's root
  // Where the count sits in the file. List entries go by their index from zero, so the second
  // preload entry is preloadPrefabs/1.
  const char* pointer;
  const char* message;
};

class RunawayCountTest : public DesignerLimitsTest, public ::testing::WithParamInterface<RunawayCase> {};

TEST_P(RunawayCountTest, IsAProblemWithItsPointerAndHeldToTheBound) {
  const RunawayCase& c = GetParam();
  // The component is the only element of its array, which is why the expected pointers start with
  // /root/components/0.
  Write("t.json", std::string(R"({"type": "Template", "root": {"components": [)") + c.component + "]}}");
  // A count held to its bound still fails the load, even though the message names the value used
  // instead.
  EXPECT_FALSE(LoadAssets());
  // Good counts beside the bad one, such as the 1 and 5 before 300000000, must add no problem of
  // their own. The assertion also guards the index 0 below.
  ASSERT_EQ(db.Problems().size(), 1u) << FirstProblem();
  EXPECT_EQ(db.Problems()[0].file, "t.json");
  EXPECT_EQ(db.Problems()[0].pointer, c.pointer);
  EXPECT_EQ(db.Problems()[0].message, c.message);
}

// A count outside the range goes to the nearer end: -3 becomes 0 and 1000000000 becomes 20000. 5e9
// fits no 32-bit integer, so it is refused as a value of the wrong kind and no replacement is
// named. Particles have a higher bound of their own, 100000.
INSTANTIATE_TEST_SUITE_P(
    Counts, RunawayCountTest,
    ::testing::Values(
        RunawayCase{"PoolPreload",
                    R"({"type": "PoolsManager", "fields": {"preloadPrefabs": [{"preloadCount": 5},
                       {"preloadCount": 2000000000}]}})",
                    "/root/components/0/fields/preloadPrefabs/1/preloadCount",
                    "2000000000 is outside 0..20000, the range this count may take; 20000 is used"},
        RunawayCase{"SpawnerCount", R"({"type": "AISpawner", "fields": {"count": 1000000000}})",
                    "/root/components/0/fields/count",
                    "1000000000 is outside 0..20000, the range this count may take; 20000 is used"},
        RunawayCase{"NegativeSpawnerCount", R"({"type": "AISpawner", "fields": {"count": -3}})",
                    "/root/components/0/fields/count",
                    "-3 is outside 0..20000, the range this count may take; 0 is used"},
        RunawayCase{"SpawnerCountNoIntegerHolds", R"({"type": "AISpawner", "fields": {"count": 5e9}})",
                    "/root/components/0/fields/count", "expected an integer from -2147483648 to 2147483647"},
        RunawayCase{"RingOfALayout",
                    R"({"type": "CirclePositions", "fields": {"characCirclesCounts": [1, 5, 300000000]}})",
                    "/root/components/0/fields/characCirclesCounts/2",
                    "300000000 is outside 0..20000, the range this count may take; 20000 is used"},
        RunawayCase{"RowOfALayout", R"({"type": "LinesPositions", "fields": {"characLineCounts": [-1]}})",
                    "/root/components/0/fields/characLineCounts/0",
                    "-1 is outside 0..20000, the range this count may take; 0 is used"},
        RunawayCase{"ParticlesOfAnEffect",
                    R"({"type": "ParticleSystem", "fields": {"main": {"maxParticles": 900000000}}})",
                    "/root/components/0/fields/main/maxParticles",
                    "900000000 is outside 0..100000, the range this count may take; 100000 is used"}),
    [](const auto& test) { return std::string(test.param.name); });

// The 20000 lies exactly on the bound, so this also pins the upper end as allowed.
TEST_F(DesignerLimitsTest, CountsWithinTheBoundsAreReadAsWritten) {
  // Crowds of hundreds per section and benchmark crowds of 10,000 stay well inside.
  Write("t.json", R"({"type": "Template", "root": {"components": [
    {"type": "AISpawner", "fields": {"count": 10000}},
    {"type": "PoolsManager", "fields": {"preloadPrefabs": [{"preloadCount": 20000}]}}]}})");
  ASSERT_TRUE(LoadAssets()) << FirstProblem();
  auto* root = db.Load<Engine::GameObject>("t");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetComponent<AISpawner>()->count, 10000);
  EXPECT_EQ(root->GetComponent<Vorn::Toolkit::PoolsManager>()->preloadPrefabs.at(0).preloadCount, 20000);
}

}  // namespace
