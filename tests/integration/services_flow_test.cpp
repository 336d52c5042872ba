// The game as shipped with its own services behind the facade, played through the screens by
// taps: interstitials after continue, the new-look rewarded video, analytics and cohorts.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ambiance/ambiance_controller.h"
#include "app/app_controller.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/prefs.h"
#include "engine/scripted_touches.h"
#include "engine/ui/rect_transform.h"
#include "integration/game_fixture.h"
#include "services/corva_ads.h"
#include "services/corva_ads_view.h"
#include "services/corva_analytics.h"
#include "services/tavo.h"
#include "services/vorn_tavo_def.h"
#include "toolkit/abtests/ab_features.h"
#include "toolkit/ui/version_data.h"
#include "ui/ui_root_controller.h"
#include "ui/ui_screens.h"

namespace {

using Vorn::Toolkit::Ads::UIFakeVideoAd;

// Plays the shipped game through its screens by scripted taps and checks what the ad, ambiance,
// analytics and cohort services do in answer. A test first changes any service settings it needs,
// then calls Launch, which builds the session and finds the root the other helpers read. Tap and
// Wait step the session, so the screens have had frames to react by the time an expectation is
// checked. The settings live in loaded assets that outlast a test, so they are saved before it and
// put back after it.
class ServicesFlowTest : public TestSupport::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    eitherSaved = Tavo()->eitherFrequencyAllows;
    maxGamesSaved = Tavo()->maxNoAdsGames;
    adsSaved = Ads()->placements;
  }
  void TearDown() override {
    // The loaded assets are shared by the suite.
    Tavo()->eitherFrequencyAllows = eitherSaved;
    Tavo()->maxNoAdsGames = maxGamesSaved;
    Ads()->placements = adsSaved;
    GameFixture::TearDown();
  }
  VORN::VornTavo::Ads::VornTavoDef* Tavo() {
    return Db().Load<VORN::VornTavo::Ads::VornTavoDef>("services/VornTavo");
  }
  Corva::CorvaAdsDef* Ads() { return Db().Load<Corva::CorvaAdsDef>("services/CorvaAds"); }

  // A launch of the game; the SDK has started and its ads are loaded when this returns.
  void Launch() {
    // A second call in the same test ends the old session and starts another on the same data
    // directory, as a player's relaunch would. Pointers and references into the old session must
    // not be used after it, which is why root is looked up again.
    Start(touches);
    root = Session().Scene().FindObjectOfType<UIRootController>();
    ASSERT_NE(root, nullptr);
    // Twelve steps of a quarter second, for the SDK to start and load its ads.
    Wait(3);
    ASSERT_TRUE(Corva::CorvaAds::IsInitialized());
  }
  // Seconds of game and real time, in frames of a quarter second.
  void Wait(float seconds) {
    // Rounds up to whole steps: 1.5 gives six, 0.3 gives two. A quarter is exact in binary, so
    // long waits don't drift.
    for (float t = 0; t < seconds; t += 0.25f) Session().Step(0.25f);
  }
  void Tap(Engine::Transform& control) {
    const Engine::Rect r = control.GameObject().GetComponent<Engine::RectTransform>()->ScreenRect();
    // The press lands on the centre of the control's rectangle on screen, so the control needs a
    // RectTransform and must not be covered there by another panel.
    touches.Script().Press({r.x + r.width / 2, r.y + r.height / 2}).Hold(2).Release();
    // The script only plays as frames are stepped: these cover the press, the hold and the
    // release, and leave a little time for the screen to change.
    Frames(6);
  }
  void Tap(UIMenu& screen, const char* control) {
    Engine::Transform* t = screen.Transform().Find(control);
    // A failed assertion here leaves only this helper; the test itself goes on and fails at its
    // next expectation.
    ASSERT_NE(t, nullptr) << control;
    Tap(*t);
  }
  UIFakeVideoAd& InterstitialPanel() { return *Corva::CorvaAdsView::Instance()->interstitial; }
  UIFakeVideoAd& RewardedPanel() { return *Corva::CorvaAdsView::Instance()->rewarded; }
  bool Up(const Engine::Component& c) const { return c.GameObject().ActiveInHierarchy(); }
  // The menu being active is not enough, since a result screen may still be up over it.
  bool MainMenuUp() const { return Up(*root->mainMenu) && !Up(*root->victory) && !Up(*root->gameOver); }

  // Plays a level from the main menu to the victory screen.
  void WinALevel() {
    Tap(*root->mainMenu, "Play");
    ASSERT_TRUE(Up(*root->coreGame));
    // The win is declared directly on the core, so no ball has to be played. The helper stops on
    // the victory screen, and the caller taps Continue.
    Core().Win();
    Frames(3);
    ASSERT_TRUE(Up(*root->victory));
  }
  // Watches the ad on the panel to its end and closes it.
  void WatchAndClose(UIFakeVideoAd& ad) {
    // At most 80 steps, which is 20 s of ad; the loop stops as soon as the finish button shows.
    for (int i = 0; i < 80 && !ad.finishButton->ActiveSelf(); ++i) Session().Step(0.25f);
    ASSERT_TRUE(ad.finishButton->ActiveSelf());
    Tap(ad.finishButton->Transform());
  }

  Engine::ScriptedTouches touches;
  UIRootController* root = nullptr;
  bool eitherSaved = false;
  int32_t maxGamesSaved = 0;
  std::vector<Corva::PlacementDef> adsSaved;
};

TEST_F(ServicesFlowTest, TheFirstInterstitialComesAfterTheThirdLevelsContinueAndNoneWithinAMinute) {
  Launch();
  WinALevel();
  Tap(*root->victory, "Continue");
  EXPECT_FALSE(Up(InterstitialPanel()));
  EXPECT_TRUE(MainMenuUp());

  WinALevel();
  Wait(61);  // a minute is not enough alone: two levels is too early
  Tap(*root->victory, "Continue");
  EXPECT_FALSE(Up(InterstitialPanel()));
  EXPECT_TRUE(MainMenuUp());

  WinALevel();
  Tap(*root->victory, "Continue");
  ASSERT_TRUE(Up(InterstitialPanel())) << "the third finished level";
  EXPECT_TRUE(Up(*root->victory)) << "the game waits for the ad";
  WatchAndClose(InterstitialPanel());
  EXPECT_FALSE(Up(InterstitialPanel()));
  EXPECT_TRUE(MainMenuUp());
  // Three levels won, so the menu offers the fourth.
  EXPECT_EQ(root->mainMenu->level->CurrentValue(), 4);

  WinALevel();
  Tap(*root->victory, "Continue");
  EXPECT_FALSE(Up(InterstitialPanel())) << "within a minute of the last one";
  EXPECT_TRUE(MainMenuUp());
}

TEST_F(ServicesFlowTest, AnAdThatNeverReportsTimesOutAndTheGameGoesOn) {
  // With these two settings the first finished level already asks for an interstitial, where the
  // shipped ones wait for the third. They are set before Launch so that the services start with
  // them.
  Tavo()->eitherFrequencyAllows = true;
  Tavo()->maxNoAdsGames = 0;
  for (Corva::PlacementDef& p : Ads()->placements)
    if (p.id == "video") p.report = Corva::ReportMode::Never;
  Launch();
  WinALevel();
  Tap(*root->victory, "Continue");
  EXPECT_TRUE(Up(*root->victory)) << "waiting for an answer";
  // Stops a second short of the timeout; the two seconds after it cross the limit, so the wait is
  // bounded from both sides.
  Wait(Tavo()->showTimeout - 1);
  EXPECT_TRUE(Up(*root->victory));
  Wait(2);
  EXPECT_TRUE(MainMenuUp());
  Tap(*root->mainMenu, "Play");
  EXPECT_TRUE(Up(*root->coreGame)) << "and the next level plays";
}

TEST_F(ServicesFlowTest, TheNewLookVideoChangesTheAmbianceOnlyWhenWatchedToTheEnd) {
  Launch();
  Ambiance::AmbianceController& ambiance = *Ambiance::AmbianceController::Instance();
  const int32_t before = ambiance.CurrentAmbianceRealIdx();
  UIMainMenu& menu = *root->mainMenu;

  Tap(menu, "NewLook");
  ASSERT_TRUE(Up(RewardedPanel()));
  Frames(30);
  Tap(RewardedPanel().skipButton->Transform());
  EXPECT_FALSE(Up(RewardedPanel()));
  EXPECT_EQ(ambiance.CurrentAmbianceRealIdx(), before) << "skipped";
  EXPECT_FALSE(Engine::PlayerPrefs::HasKey("Color"));

  Tap(menu, "NewLook");  // the placement is still loading its next ad: the video fails
  EXPECT_FALSE(Up(RewardedPanel()));
  EXPECT_EQ(ambiance.CurrentAmbianceRealIdx(), before) << "failed";
  EXPECT_FALSE(Engine::PlayerPrefs::HasKey("Color"));

  // Time for the placement to load the ad that was missing at the last tap.
  Wait(1.5f);
  Tap(menu, "NewLook");
  ASSERT_TRUE(Up(RewardedPanel()));
  WatchAndClose(RewardedPanel());
  const int32_t after = ambiance.CurrentAmbianceRealIdx();
  EXPECT_NE(after, before);
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("Color", -1), after);
  EXPECT_TRUE(MainMenuUp());

  Launch();  // and the next launch shows it
  EXPECT_EQ(Ambiance::AmbianceController::Instance()->CurrentAmbianceRealIdx(), after);
}

TEST_F(ServicesFlowTest, AWinAndALossWriteExactlyTheirProgressionEvents) {
  Launch();
  WinALevel();
  // Read before the next level starts, because the loss further down is logged with a score of its
  // own.
  const int64_t won = Core().scoreController->Score();
  Tap(*root->victory, "Continue");
  Tap(*root->mainMenu, "Play");
  Core().GameOver();
  Frames(3);
  // The expected list ends with the loss, so this tap must not log anything.
  Tap(*root->gameOver, "Retry");

  std::string text;
  ASSERT_EQ(Engine::Files::ReadAllText(Corva::CorvaAnalytics::FilePath(), text),
            Engine::Files::ReadStatus::Ok);
  std::vector<std::string> events;
  const std::string build = Vorn::Toolkit::VersionUtils::GetVersionData()->GetVersionName();
  const std::string cohort = VORN::MetaTavo::Instance().GetPlayerCohort();
  // One JSON object per line. After the last newline start equals the size and the loop ends; a
  // last line cut short has no newline and fails the assertion.
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    ASSERT_NE(end, std::string::npos) << "every line ends";
    const auto j = nlohmann::json::parse(text.substr(start, end - start));  // throws on a broken line
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j.at("event"), "progression");
    EXPECT_EQ(j.at("build"), build);
    EXPECT_EQ(j.at("cohort"), cohort);
    EXPECT_TRUE(j.at("time").is_string());
    // Folds a line into one string: status complete, progression level_1 and score 10 give
    // "complete level_1 10". A line without a score gets no number, so a start can't pass for a
    // fail with 0.
    std::string e = j.at("status").get<std::string>() + " " + j.at("progression").get<std::string>();
    if (j.contains("score")) e += " " + std::to_string(j.at("score").get<int64_t>());
    events.push_back(e);
    start = end + 1;
  }
  const std::string s = std::to_string(won);
  EXPECT_EQ(events, (std::vector<std::string>{
                        "start level_1", "start game", "start level_1", "complete level_1 " + s,
                        "complete game " + s, "complete level_1 " + s, "start level_2", "start game",
                        "start level_2", "fail level_2 0", "fail game 0", "fail level_2 0"}));
}

TEST_F(ServicesFlowTest, ACohortIsDrawnOnceKeptAcrossALaunchAndFlagsFollowIt) {
  Launch();
  const std::string cohort = VORN::MetaTavo::Instance().GetPlayerCohort();
  ASSERT_FALSE(cohort.empty());
  EXPECT_EQ(Engine::PlayerPrefs::GetString("VornTavoAdapter_Current_Cohort"), cohort);
  {
    // Opened before the relaunch, so that a draw made during startup would be caught.
    Engine::LogCapture log;
    Launch();
    EXPECT_EQ(VORN::MetaTavo::Instance().GetPlayerCohort(), cohort);
    for (const std::string& line : log.Texts(Engine::LogLevel::Info))
      EXPECT_EQ(line.find("Draw cohort result"), std::string::npos) << "drawn again";
  }
  auto* features = Db().Load<Vorn::Toolkit::ABTests::ABFeaturesDef>("services/ABFeatures");
  ASSERT_NE(features, nullptr);
  // A copy, put back by hand at the end, since TearDown does not restore the features.
  const auto savedFeatures = features->features;
  features->features = {{"only_for_" + cohort, false, {{cohort, true}}}};
  auto& flags = *Vorn::Toolkit::ABTests::ABFeaturesController::Instance();
  EXPECT_TRUE(flags.IsFeatureActive("only_for_" + cohort));
  // Picks a cohort that differs from the drawn one whichever that was, so the flag must turn off
  // without a relaunch.
  VORN::MetaTavo::Instance().SetPlayerCohort(cohort == "Control" ? "A" : "Control");
  EXPECT_FALSE(flags.IsFeatureActive("only_for_" + cohort));
  features->features = savedFeatures;
}

}  // namespace
