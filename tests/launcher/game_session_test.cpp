// A session that plays one section alone, beside sessions that play the game on the same assets.

#include "launcher/game_session.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/platform.h"
#include "integration/game_fixture.h"
#include "launcher/crowd_bench.h"

namespace {

using GameSessionTest = TestSupport::GameFixture;

// Checks that playing one section alone belongs to the session and does not edit the assets it
// shares with others. The first test notes the progression's sections and level count, plays
// alone, then starts the ordinary game on the same Db(). The second asks for a section that does
// not exist and looks at Ready() and the log.
TEST_F(GameSessionTest, PlayingOneSectionAloneLeavesTheLoadedProgressionAsItIs) {
  const ProgressionDef& progression = *Db().Load<ProgressionDef>("Progression");
  const Section* initial = progression.initialSection.Get();
  const Section* final = progression.finalSection.Get();
  ASSERT_NE(initial, nullptr);
  ASSERT_NE(final, nullptr);
  const std::size_t bands = progression.levels.size();
  const Section* circle = Db().Load<Section>("sections/easy_circle");

  Engine::ScriptedTouches touches;
  auto& alone = StartAlone(touches, "sections/easy_circle");
  // However far apart the level indices are, each level must consist of the one section.
  for (int64_t level : {0, 3, 40}) {
    alone.StartLevel(level);
    ASSERT_EQ(alone.Core().CurrentLevelPrefabs().size(), 1u) << "level " << level;
    EXPECT_EQ(alone.Core().CurrentLevelPrefabs().front(), circle);
  }
  EXPECT_EQ(progression.initialSection.Get(), initial);
  EXPECT_EQ(progression.finalSection.Get(), final);
  EXPECT_EQ(progression.levels.size(), bands);

  auto& game = Start(touches);  // the next launch plays the game
  game.StartLevel(0);
  const auto& level = game.Core().CurrentLevelPrefabs();
  // With a single section, front and back would be the same element.
  ASSERT_GE(level.size(), 2u);
  EXPECT_EQ(level.front(), initial);
  EXPECT_EQ(level.back(), final);
}

TEST_F(GameSessionTest, AnUnknownSectionToPlayAloneIsRefused) {
  Engine::ScriptedTouches touches;
  // Must be in place before the session is built, or the error logged during its start would be
  // missed.
  Engine::LogCapture capture;
  Launcher::GameSession session(Db(), touches, {.onlySection = "sections/nowhere"});
  EXPECT_FALSE(session.Ready());
  EXPECT_TRUE(capture.Has(Engine::LogLevel::Error, "No section template \"sections/nowhere\" to play alone"));
}

// A benchmark plays levels with nobody playing: it must not move the player's saved level (nor
// be measured on it).
TEST_F(GameSessionTest, TheCrowdBenchmarkKeepsItsSavedDataApartFromThePlayers) {
  const std::string players = Engine::Platform::PersistentDataPath();
  std::string own;
  {
    Launcher::CrowdBench bench(Db(), {.crowd = 30, .frames = 60, .settleFrames = 30});
    ASSERT_TRUE(bench.Ready());
    while (bench.Step()) {
    }
    own = Engine::Platform::PersistentDataPath();
    EXPECT_NE(own, players);
    EXPECT_FALSE(std::filesystem::is_empty(own));
  }
  EXPECT_EQ(Engine::Platform::PersistentDataPath(), players);
  EXPECT_TRUE(std::filesystem::is_empty(players));
  EXPECT_FALSE(std::filesystem::exists(own));
}

// A long run at a small crowd crushes the last character: the level's end (the win, its
// screens) is no crowd frame, so it stays out of the figures and the crowd comes back for the
// frames still to measure.
TEST_F(GameSessionTest, TheCrowdBenchmarkLeavesOutTheEndOfALevel) {
  Launcher::CrowdBench bench(Db(), {.crowd = 3, .frames = 6000});
  ASSERT_TRUE(bench.Ready());
  while (bench.Step()) {
  }
  const Launcher::CrowdBenchReport r = bench.Report();
  EXPECT_EQ(r.frames, 6000);
  ASSERT_GE(r.endedLevels, 1) << "the run should outlast the level: " << bench.Line(nullptr);
  EXPECT_GT(r.crushed, r.crowd);
#if !defined(__SANITIZE_ADDRESS__)  // sanitizer builds give object memory back to the heap
  EXPECT_EQ(r.allocations, 0) << bench.Line(nullptr);
#endif
}

}  // namespace
