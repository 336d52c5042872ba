// The real assets folder, as the game loads it: no problem, and every level the first players
// meet can be built from it without a warning.

#include "support/shipped_assets.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/ai.h"
#include "actors/player.h"
#include "engine/engine.h"
#include "gameflow/core_def.h"
#include "gameflow/level_generator.h"
#include "launcher/register_all.h"

namespace {

class ShippedAssets : public TestSupport::ShippedAssetsTest {
 protected:
};

TEST_F(ShippedAssets, LoadWithoutProblems) {
  std::string all;
  // Joined into one text so that a failure prints the whole list of problems, not just that there
  // were some.
  for (const Engine::AssetProblem& p : db->Problems()) all += p.ToString() + "\n";
  EXPECT_TRUE(db->Problems().empty()) << all;
}

TEST_F(ShippedAssets, CoreDefPointsAtThePlayerAndCrowdTemplates) {
  const CoreDef* core = db->Load<CoreDef>("CoreDef");
  ASSERT_NE(core, nullptr);
  ASSERT_NE(core->player.prefab.Get(), nullptr);
  EXPECT_NE(core->player.prefab->GetComponent<Player>(), nullptr);
  ASSERT_NE(core->enemy.prefab.Get(), nullptr);
  EXPECT_NE(core->enemy.prefab->GetComponent<AI>(), nullptr);
  EXPECT_NE(core->GetProgression(), nullptr);
}

// Generates levels 0 to 50 in a row, handing each the sections of the one before it, as successive
// games would.
TEST_F(ShippedAssets, EveryEarlyLevelGeneratesCleanly) {
  const CoreDef* core = db->Load<CoreDef>("CoreDef");
  ASSERT_NE(core, nullptr);
  // Starts listening before the first level is generated, so the two counts at the end cover the
  // whole run.
  Engine::LogCapture capture;
  std::vector<Section*> previous;
  for (int64_t levelIdx = 0; levelIdx <= 50; ++levelIdx) {
    // The seed is the level index, so a level that fails here draws the same numbers on the next
    // run.
    Engine::SeededRandom random(static_cast<int32_t>(levelIdx));
    const std::vector<Section*> level =
        LevelGenerator::GenerateLevel(*core, levelIdx, random, nullptr, &previous);
    const LevelDef* band = core->GetLevel(levelIdx);
    ASSERT_NE(band, nullptr);
    const ProgressionDef* progression = core->GetProgression();
    const std::size_t ends = (progression->initialSection ? 1 : 0) + (progression->finalSection ? 1 : 0);
    // A drawn band counts the fixed ends inside its sectionCount, while a forced list gets them on
    // top: 2 forced sections with an initial and a final one make 4, but a drawn band of 4 stays
    // at 4.
    const std::size_t expected = band->forcedSections.empty() ? static_cast<std::size_t>(band->sectionCount)
                                                              : band->forcedSections.size() + ends;
    EXPECT_EQ(level.size(), expected) << "level " << levelIdx;
    for (const Section* section : level) {
      ASSERT_NE(section, nullptr) << "level " << levelIdx;
      // Stops here when the start is missing, because the next line reads through it. The start
      // must also lie within the section's own hierarchy, or it would not belong to the section
      // placed.
      ASSERT_TRUE(section->startPos) << section->Name();
      EXPECT_TRUE(section->startPos->IsChildOf(section->Transform())) << section->Name();
    }
    // Empty for level 0; from then on it holds what the last level used, which the generator takes
    // as its last argument.
    previous = level;
  }
  EXPECT_EQ(capture.CountLevel(Engine::LogLevel::Warning), 0);
  EXPECT_EQ(capture.CountLevel(Engine::LogLevel::Error), 0);
}

}  // namespace
