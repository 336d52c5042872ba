// What one level hands to the next through the game flow controller: with the progression's
// removePreviousSectionsForNextGame set, a new level avoids the sections the previous one used.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gameflow/core_controller.h"
#include "launcher/register_all.h"
#include "support/scene_fixture.h"

namespace {

struct SuccessionCase {
  bool removePrevious;
};

class LevelSuccession : public TestSupport::SceneFixture,
                        public ::testing::WithParamInterface<SuccessionCase> {
 protected:
  // Two interchangeable one-section levels: whether a level repeats its predecessor is then
  // down to the avoidance alone.
  void SetUp() override {
    Launcher::RegisterAllTypes();
    for (const char* name : {"A", "B"})
      Write(std::string("sections/") + name + ".json",
            std::string(R"({"type": "Template", "root": {"name": ")") + name +
                R"(", "components": [{"type": "Section", "fields": {"difficulty": 0}}]}})");
    const std::string flag = GetParam().removePrevious ? "true" : "false";
    Write("Progression.json",
          R"({"type": "ProgressionDef", "fields": {"removePreviousSectionsForNextGame": )" + flag + R"(,
      "levels": [{"levelCount": 1, "sectionCount": 1, "randomDiffPool": [{"element": 0}]}],
      "sections": [{"asset": "sections/A"}, {"asset": "sections/B"}]}})");
    Write("Player.json",
          R"({"type": "Template", "root": {"name": "Player", "components": [{"type": "Player"}]}})");
    Write("CoreDef.json", R"({"type": "CoreDef", "fields": {"progression": {"asset": "Progression"},
      "player": {"prefab": {"asset": "Player"}}}})");
    Write("Game.json", R"({"type": "Template", "root": {"name": "Game",
      "components": [{"type": "CoreDefProvider", "fields": {"coreDef": {"asset": "CoreDef"}}}],
      "children": [{"name": "Level"},
                   {"name": "Core", "components": [{"type": "CoreController", "fields": {
                     "def": {"asset": "CoreDef"}, "dynamicCont": {"ref": "Level"}}}]}]}})");
    ASSERT_TRUE(LoadAssets()) << FirstProblem();
  }
};

TEST_P(LevelSuccession, ANewLevelAvoidsThePreviousLevelsSectionsOnlyWhenAsked) {
  auto& core = *Spawn("Game").GetComponentInChildren<CoreController>();
  core.SetRandomSeed(7);
  std::vector<std::string> played;
  for (int64_t level = 0; level < 30; ++level) {
    core.Warmup(level);
    ASSERT_EQ(core.CurrentLevelPrefabs().size(), 1u);
    played.push_back(core.CurrentLevelPrefabs().front()->Name());
    Frames(1);
  }
  int repeats = 0;
  for (std::size_t i = 1; i < played.size(); ++i) repeats += played[i] == played[i - 1] ? 1 : 0;
  if (GetParam().removePrevious)
    EXPECT_EQ(repeats, 0);
  else
    EXPECT_GT(repeats, 0);

  // A replay of the same level is not a new level: it keeps what it avoided.
  const std::string last = played.back();
  for (int i = 0; i < 5; ++i) {
    core.Warmup(29);
    EXPECT_EQ(core.CurrentLevelPrefabs().front()->Name(), last);
  }
}

INSTANTIATE_TEST_SUITE_P(Flag, LevelSuccession,
                         ::testing::Values(SuccessionCase{true}, SuccessionCase{false}),
                         [](const auto& test) {
                           return test.param.removePrevious ? "Avoids" : "DrawsFreely";
                         });

}  // namespace
