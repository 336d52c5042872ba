/*
 * Runs whole game sessions and checks how the app controller turns wins, defeats, debug commands
 * and settings into player progress, notifications and the saved JSON file. Start launches a
 * session over the data directory; tests then act through App() and Core() and compare the
 * recorded events or the file's exact text. Calling Start again launches the app over the same
 * data, which is how persistence is tested.
 */
#include "app/app_controller.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "app/app_settings.h"
#include "engine/files.h"
#include "engine/prefs.h"
#include "integration/game_fixture.h"
#include "toolkit/vibration/vibration_manager.h"

namespace {

using TestSupport::GameFixture;

class AppControllerTest : public GameFixture {
 protected:
  AppController& App() { return *Session().App(); }
  // Subscribes to the controller that exists now, so it must be called after Start. Each callback
  // appends to events, which makes the order of notifications checkable as well as their number.
  // The cleared entry reads the level and best score inside the callback, so it shows what a
  // listener would see at that moment.
  void Record() {
    App().onGameExited.Add([this] { events.push_back("exited"); });
    App().onCurrenciesChanged.Add([this] { events.push_back("currencies"); });
    App().onLevelChanged.Add([this] { events.push_back("level changed"); });
    App().onLevelCleared.Add([this] {
      events.push_back("cleared level=" + std::to_string(App().GetPlayerLevel()) +
                       " best=" + std::to_string(App().GetBestScore()));
    });
    App().onBestScoreChanged.Add([this] { events.push_back("best"); });
  }
  std::string SavedFile() {
    std::string text;
    Engine::Files::ReadAllText(Engine::Platform::PersistentDataPath() + "/savedData.json", text);
    return text;
  }
  void Score(int64_t points) { Core().scoreController->IncScore(points, nullptr, ScoreType::DEFAULT_SCORE); }
  std::vector<std::string> events;
  Engine::ScriptedTouches touches;
};

TEST_F(AppControllerTest, FirstLaunchStartsOnLevelOneWithTheFirstLaunchRecord) {
  Start(touches);
  ASSERT_NE(Session().App(), nullptr);
  EXPECT_EQ(App().GetPlayerLevel(), 0);
  EXPECT_EQ(App().GetCurrencies(), 0);
  EXPECT_EQ(App().GetBestScore(), 0);
  EXPECT_EQ(Core().CurrentLevelIdx(), 0);
  EXPECT_EQ(Core().GameStateMachine.CurrentState(), &Core().GS_WARMUP);
  EXPECT_EQ(SavedFile(),
            R"({"inventory":{"keys":[],"values":[]},"vibrationEnabled":true,"audioEnabled":true})");
}

TEST_F(AppControllerTest, ASectionTestAfterTheControllerIsGoneDoesNothing) {
  Start(touches);
  Section* circle = Db().Load<Section>("sections/easy_circle");
  Session().Scene().Destroy(&App().GameObject());
  Frames(1);
  // With the controller destroyed, the request has nobody to take it; the forced level staying
  // empty shows that it was dropped.
  Section::TestSection(*circle);
  EXPECT_TRUE(Core().debugForcedLevel.empty());
}

TEST_F(AppControllerTest, AWinAdvancesTheLevelOnceAndSavesTheBestFirst) {
  Start(touches);
  Record();
  App().Go();
  Score(5);
  Core().Win();
  // The best score is announced first, and by the time the clear is announced both values are
  // already updated: level 1, best 5.
  EXPECT_EQ(events, (std::vector<std::string>{"best", "cleared level=1 best=5"}));
  events.clear();
  App().Quit();
  EXPECT_EQ(Core().CurrentLevelIdx(), 1);
  App().Go();
  Score(5);  // equal to the best: not a new best
  Core().Win();
  // The exit comes from Quit, and no "best" follows it because 5 doesn't exceed the stored 5. The
  // second win moves the level from 1 to 2, one step for each win.
  EXPECT_EQ(events, (std::vector<std::string>{"exited", "cleared level=2 best=5"}));
}

TEST_F(AppControllerTest, ASavedLevelAtTheTopOfTheRangeNeverWrapsToANegativeLevel) {
  // The two saved values are the largest 64-bit integer and a negative number. Each is written to
  // the file before Start, because the save is read at launch.
  for (const char* saved : {"9223372036854775807", "-5"}) {
    std::ofstream(Engine::Platform::PersistentDataPath() + "/savedData.json")
        << R"({"inventory":{"keys":[{"type":11,"id":""}],"values":[)" << saved << "]}}";
    Launcher::GameSession& session = Start(touches);
    AppController& app = *session.App();
    const int64_t first = app.GetPlayerLevel();
    EXPECT_GE(first, 0) << saved;
    EXPECT_LE(first, INT64_MAX - 2) << saved;  // the next level's number, index + 2, still fits
    app.Go();
    Core().Win();
    app.Quit();
    // A win at the upper limit may leave the level where it was, but must not lower it. Adding 1
    // to the largest value would overflow, so the limit of INT64_MAX - 2 has to hold after the win
    // too.
    EXPECT_GE(app.GetPlayerLevel(), first) << saved;
    EXPECT_LE(app.GetPlayerLevel(), INT64_MAX - 2) << saved;
    EXPECT_GE(Core().CurrentLevelIdx(), 0) << saved;
  }
}

TEST_F(AppControllerTest, AGameOverKeepsTheLevelButMaySetTheBest) {
  Start(touches);
  Record();
  App().Go();
  Score(9);
  Core().GameOver();
  // The exact list also proves that no clear was announced for a lost level.
  EXPECT_EQ(events, (std::vector<std::string>{"best"}));
  EXPECT_EQ(App().GetPlayerLevel(), 0);
  EXPECT_EQ(App().GetBestScore(), 9);
}

TEST_F(AppControllerTest, DebugCommandsAndResetData) {
  Start(touches);
  Record();
  // Stored so that the reset has an ambiance choice to delete; without it the HasKey check below
  // would pass for nothing.
  Engine::PlayerPrefs::SetInt("Color", 3);
  App().DebugNextLevel();
  EXPECT_EQ(Core().CurrentLevelIdx(), 1);
  App().DebugRich();
  EXPECT_EQ(App().GetCurrencies(), 100000);
  App().DebugPoor();
  EXPECT_EQ(App().GetCurrencies(), 0);
  // Drops what the debug commands announced, so that the next comparison covers the reset alone.
  events.clear();
  App().ResetData();
  EXPECT_EQ(events, (std::vector<std::string>{"currencies", "level changed", "exited"}));
  EXPECT_FALSE(Engine::PlayerPrefs::HasKey("Color"));
  EXPECT_EQ(Core().CurrentLevelIdx(), 0);
  EXPECT_EQ(SavedFile(),
            R"({"inventory":{"keys":[],"values":[]},"vibrationEnabled":true,"audioEnabled":true})");
}

TEST_F(AppControllerTest, RestartRequestsAndDevelopmentKeys) {
  Start(touches);
  App().needRestart = true;
  Frames(1);
  // The request is used up within one frame. If the flag stayed set, the game would restart again
  // on later frames.
  EXPECT_FALSE(App().needRestart);
  EXPECT_EQ(Core().GameStateMachine.CurrentState(), &Core().GS_STARTED);

  // On a player's device the keys do nothing.
  Engine::Platform::SetDevelopmentBuild(false);
  touches.Script().TapKey(Engine::Key::U);
  Frames(3);
  EXPECT_EQ(App().GetPlayerLevel(), 0);
  Engine::Platform::SetDevelopmentBuild(true);
  touches.Script().TapKey(Engine::Key::U);
  Frames(3);
  // The same key now advances the level and leaves the game in warm-up, so the earlier tap was
  // ignored because of the build flag and not because the key does nothing.
  EXPECT_EQ(App().GetPlayerLevel(), 1);
  EXPECT_EQ(Core().GameStateMachine.CurrentState(), &Core().GS_WARMUP);
}

TEST_F(AppControllerTest, SettingsAreAppliedAndSurviveARestart) {
  Start(touches);
  AppSettings* settings = AppSettings::Instance();
  ASSERT_NE(settings, nullptr);
  settings->SetVibrationsEnabled(false);
  settings->SetAudioEnabled(false);
  // The setting must reach the vibration manager at once, not only the saved file.
  EXPECT_FALSE(Vorn::Toolkit::VibrationManager::Enabled());
  EXPECT_EQ(SavedFile(),
            R"({"inventory":{"keys":[],"values":[]},"vibrationEnabled":false,"audioEnabled":false})");
  Start(touches);  // the app starts again over the same data
  EXPECT_FALSE(AppSettings::Instance()->VibrationsEnabled());
  EXPECT_FALSE(AppSettings::Instance()->AudioEnabled());
  EXPECT_FALSE(Vorn::Toolkit::VibrationManager::Enabled());
}

// The whole loop as a player lives it: win level 1, close the game, open it again.
TEST_F(AppControllerTest, ProgressSurvivesQuittingTheGame) {
  Launcher::Autopilot pilot;
  Start(pilot);
  const Launcher::LevelOutcome o = Session().PlayNextLevel(120);
  ASSERT_TRUE(o.won);
  const int64_t coins = App().GetCurrencies();
  const int64_t best = App().GetBestScore();
  // Without coins earned, the comparison after the restart would only match zero with zero and
  // prove nothing.
  EXPECT_GT(coins, 0);
  Start(pilot);
  EXPECT_EQ(App().GetPlayerLevel(), 1);
  EXPECT_EQ(App().GetCurrencies(), coins);
  EXPECT_EQ(App().GetBestScore(), best);
  EXPECT_EQ(Core().CurrentLevelIdx(), 1);
}

}  // namespace
