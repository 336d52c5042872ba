// The window game's stand-in for the menus: after a level ends it starts the next one.

#include "launcher/chain_shell.h"

#include <gtest/gtest.h>

#include "app/app_controller.h"
#include "integration/game_fixture.h"

namespace {

using ChainShellTest = TestSupport::GameFixture;

TEST_F(ChainShellTest, StartsTheSavedLevelAndGoesOnAfterAWin) {
  Launcher::Autopilot pilot;
  Launcher::GameSession& session = Start(pilot);
  ASSERT_NE(session.App(), nullptr);
  Launcher::ChainShell shell(session);
  bool won = false;
  int starts = 0;
  session.Core().onGameWon.Add([&] { won = true; });
  session.Core().onGameStarted.Add([&] { ++starts; });
  shell.Begin(-1);
  const float step = session.Loop().FrameStep();
  for (int i = 0; i < 60 * 150 && !won; ++i) {
    session.Step();
    shell.AfterFrame(step);
  }
  ASSERT_TRUE(won) << "the autopilot did not win level 1";
  EXPECT_EQ(shell.LevelsStarted(), 1);
  EXPECT_EQ(starts, 1);
  // The end stays on screen for a moment, then level 2 starts.
  const int pauseFrames = static_cast<int>(Launcher::ChainShell::kEndPause / step);
  for (int i = 0; i < pauseFrames - 5; ++i) {
    session.Step();
    shell.AfterFrame(step);
  }
  EXPECT_EQ(shell.LevelsStarted(), 1);
  EXPECT_EQ(starts, 1);
  for (int i = 0; i < 10; ++i) {
    session.Step();
    shell.AfterFrame(step);
  }
  EXPECT_EQ(shell.LevelsStarted(), 2);
  EXPECT_EQ(session.Core().CurrentLevelIdx(), 1);
  EXPECT_EQ(session.App()->GetPlayerLevel(), 1);
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(session.Core().AiKilled(), 0);
}

}  // namespace
