/*
 * Calls the service facade and checks what arrives at the far ends: lines in the analytics file,
 * the counters of the frequency cap, ad callbacks, opened addresses and log entries. Most tests
 * share a fixture that starts analytics right after the services are built, so events go to the
 * file as they are sent. The tests at the end start analytics themselves, to cover events sent
 * before that. Platform hooks outlive a test unless cleared, so the ones installed here are
 * removed again.
 */
#include "services/tavo.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/analytics_controller.h"
#include "engine/prefs.h"
#include "services/corva_analytics.h"
#include "services/services_fixture.h"
#include "services/vorn_analytics_att_listener.h"

namespace {

class TavoTest : public TestSupport::ServicesFixture {
 protected:
  void SetUp() override {
    Build();
    Corva::CorvaAnalytics::Initialize();
  }
  // The opener installed by a test captures that test's local variables, which are gone by now.
  // Clearing it keeps a later call from reaching them.
  void TearDown() override { Engine::Platform::SetUrlOpener(nullptr); }

  // status, progression and score of each analytics line.
  std::vector<std::string> Events() const {
    std::vector<std::string> events;
    for (const std::string& line : AnalyticsLines()) {
      // A line that is not valid JSON, or that lacks status or progression, throws and so fails
      // the test.
      const auto j = nlohmann::json::parse(line);
      std::string e = j.at("status").get<std::string>() + " " + j.at("progression").get<std::string>();
      // Start events carry no score and appear here as just "start level_4".
      if (j.contains("score")) e += " " + std::to_string(j.at("score").get<int64_t>());
      events.push_back(e);
    }
    return events;
  }
};

// One call gives three lines: the adapter's own, then the facade's "game" and level lines. The
// score loses its fraction rather than being rounded, so 1234.9 is sent as 1234.
TEST_F(TavoTest, AFinishedGameSendsTheAdaptersEventThenTheFacadesAndCountsForTheCap) {
  VORN::MetaTavo::Instance().OnGameFinished(true, 1234.9f, "level_3");
  EXPECT_EQ(Events(), (std::vector<std::string>{"complete level_3 1234", "complete game 1234",
                                                "complete level_3 1234"}));
  EXPECT_EQ(cap->currentNoAdsGames, 1);
  VORN::MetaTavo::Instance().OnGameStarted("level_4");
  VORN::MetaTavo::Instance().OnGameFinished(false, 0, "level_4");
  // Three calls with three lines each. Indexes 3 to 5 belong to the start of level_4 and 6 to 8 to
  // its failure.
  EXPECT_EQ(Events().size(), 9u);
  EXPECT_EQ(Events()[3], "start level_4");
  EXPECT_EQ(Events()[4], "start game");
  EXPECT_EQ(Events()[8], "fail level_4 0");
}

TEST_F(TavoTest, ScoresAreHeldToThe32BitRangeOnTheirWayToAnalytics) {
  struct Case {
    float score;
    int64_t sent;
  };
  // 16777216 is 2^24, up to which a float holds every whole number exactly. The others cover
  // truncation toward zero, both ends of the 32-bit range and a value that is not a number, which
  // is sent as 0.
  const Case cases[] = {{16777216.0f, 16777216},
                        {-7.9f, -7},
                        {1e20f, std::numeric_limits<int32_t>::max()},
                        {-1e20f, std::numeric_limits<int32_t>::min()},
                        {std::nanf(""), 0}};
  for (const Case& c : cases) VORN::MetaTavo::Instance().OnGameFinished(true, c.score, "level_1");
  const std::vector<std::string> events = Events();
  ASSERT_EQ(events.size(), 15u);
  // Each finish writes three lines, so i * 3 + 1 picks the facade's "game" line of case i: 1, 4,
  // 7, 10 and 13.
  for (std::size_t i = 0; i < 5; ++i)
    EXPECT_EQ(events[i * 3 + 1], "complete game " + std::to_string(cases[i].sent)) << cases[i].score;

  // As a float, 2147483647 rounds up to 2147483648, one past the 32-bit maximum. The later
  // conversion to an integer therefore still needs its own limit, which the 1e20 case above
  // covers.
  EXPECT_EQ(AnalyticsController::ScoreForAnalytics(std::numeric_limits<int64_t>::max()), 2147483647.0f);
  // The low 32 bits of 2^32 are all zero, so a plain narrowing would turn this huge score into 0.
  EXPECT_EQ(AnalyticsController::ScoreForAnalytics(int64_t{1} << 32), 2147483647.0f) << "not cut to 0";
  EXPECT_EQ(AnalyticsController::LevelString(0), "level_1");
  // Level names count from one, so index 0 is level_1. The largest index plus one no longer fits a
  // signed 64-bit integer, so the sum must be formed without overflowing that type.
  EXPECT_EQ(AnalyticsController::LevelString(std::numeric_limits<int64_t>::max()),
            "level_9223372036854775808");
}

TEST_F(TavoTest, AnInterstitialTheCapRefusesCompletesAtOnceAndLeavesTheCapAlone) {
  // One game counted against a maximum of 3, and hardly any time against a minimum of 60, so the
  // cap says no.
  cap->UpdateNoAdsGamesNumber();
  int completions = 0;
  VORN::MetaTavo::Instance().ShowInterstitial([&] { ++completions; });
  // A refused ad must still call back, and before the call returns, or a caller waiting on it
  // would hang.
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(cap->currentNoAdsGames, 1);
}

TEST_F(TavoTest, AnInterstitialAllowedButNotReadyCompletesAtOnceAndStartsTheCapOver) {
  // Zero limits make the cap agree, which leaves the unready SDK as the reason that no ad is
  // shown.
  tavo.maxNoAdsGames = 0;
  tavo.minDelayBetweenAds = 0;
  cap->currentNoAdsGames = 5;
  // Moves game time without running a frame: the SDK gets no chance to finish starting, and the
  // reset time checked below differs clearly from the one at the start.
  scene.GetClock().time += 30;
  Engine::LogCapture log;
  int completions = 0;
  VORN::MetaTavo::Instance().ShowInterstitial([&] { ++completions; });  // the SDK is still starting
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(log.Has(Engine::LogLevel::Info, "Interstitial ad provider not ready"));
  EXPECT_EQ(cap->currentNoAdsGames, 0);
  // Despite its name the field holds the game time of the last reset, not a length of time.
  EXPECT_FLOAT_EQ(cap->timeSinceLastAd, Engine::Time::GameTime());
}

TEST_F(TavoTest, OnlyARewardedVideoWatchedToTheEndRewardsAndStartsTheCapOver) {
  Seconds(2.1f);
  std::vector<bool> answers;
  // Gives the cap a count of 1, so that keeping it and resetting it can be told apart.
  cap->UpdateNoAdsGamesNumber();
  VORN::MetaTavo::Instance().ShowRewardedVideo([&](bool seen) { answers.push_back(seen); }, std::nullopt);
  Rewarded().Skip();
  EXPECT_EQ(cap->currentNoAdsGames, 1) << "a skipped video leaves the cap";
  Seconds(1.1f);
  VORN::MetaTavo::Instance().ShowRewardedVideo([&](bool seen) { answers.push_back(seen); }, std::nullopt);
  Seconds(8.1f);
  Rewarded().Finish();
  // Each show answered once, in order: false for the skipped video, true for the finished one.
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  EXPECT_EQ(cap->currentNoAdsGames, 0);
}

TEST_F(TavoTest, ConsentAppliesAndItsAddressesOpenOnlyThroughTheHttpOpener) {
  bool applies = false;
  VORN::MetaTavo::Instance().RequestGdprApplicability([&](bool a) { applies = a; });
  EXPECT_TRUE(applies) << "answered before the call returns";
  std::vector<std::string> opened;
  Engine::Platform::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  VORN::MetaTavo::Instance().ShowGDPRSettings();
  VORN::MetaTavo::Instance().ShowGDPRBanner();  // no consent page configured
  tavo.consentUrl = "https://tiltcrush.example/consent";
  VORN::MetaTavo::Instance().ShowGDPRBanner();
  tavo.privacyPolicyUrl = "javascript:alert(1)";
  // Capturing starts after the earlier calls, so the single warning counted below belongs to the
  // address that is not http, which never reaches the opener.
  Engine::LogCapture log;
  VORN::MetaTavo::Instance().ShowGDPRSettings();
  EXPECT_EQ(opened, (std::vector<std::string>{"https://tiltcrush.example/privacy",
                                              "https://tiltcrush.example/consent"}));
  EXPECT_EQ(log.CountLevel(Engine::LogLevel::Warning), 1);
}

TEST_F(TavoTest, TheFirstFacadeStaysTheOneEveryCallerReaches) {
  // Capture has to begin before the component is added, because the new object is active and the
  // warning comes while the component is being added.
  Engine::LogCapture log;
  auto& second = scene.CreateGameObject("More").AddComponent<VORN::MetaTavo>();
  EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, "There is more than one instance of type VORN.MetaTavo"));
  EXPECT_EQ(VORN::MetaTavo::Registered(), facade);
  EXPECT_NE(VORN::MetaTavo::Registered(), &second);
}

TEST_F(TavoTest, TheCohortIsDrawnOnceKeptInThePreferencesAndCarriedByEveryEvent) {
  const std::string cohort = VORN::MetaTavo::Instance().GetPlayerCohort();
  EXPECT_EQ(Engine::PlayerPrefs::GetString("VornTavoAdapter_Current_Cohort"), cohort);
  // Control is listed first although the definition names only A.
  EXPECT_EQ(VORN::MetaTavo::Instance().GetAbTests(), (std::vector<std::string>{"Control", "A"}));
  // Sets the cohort outright, so the check on the events does not depend on what was drawn.
  VORN::MetaTavo::Instance().SetPlayerCohort("A");
  VORN::MetaTavo::Instance().OnGameStarted("level_1");
  for (const std::string& line : AnalyticsLines()) EXPECT_EQ(nlohmann::json::parse(line).at("cohort"), "A");
}

TEST(AnalyticsStart, EventsSentBeforeTheSDKStartsAreWrittenInOrderWhenItDoes) {
  // Each pass has its own folder and scene. The second expects its events to be held back again,
  // so the started state must not carry over from the first.
  for (auto platform :
       {Engine::Platform::RuntimePlatform::Android, Engine::Platform::RuntimePlatform::IPhonePlayer}) {
    TestSupport::TempDir data;
    Engine::Platform::SetPersistentDataPath(data.Path());
    Engine::Platform::SetCurrentPlatform(platform);
    Engine::Scene scene;
    Corva::CorvaAnalytics::AddProgressionEvent(Corva::ProgressionStatus::Start, "level_1");
    Corva::CorvaAnalytics::AddProgressionEvent(Corva::ProgressionStatus::Fail, "level_1", 3);
    EXPECT_FALSE(Engine::Files::Exists(Corva::CorvaAnalytics::FilePath()));
    scene.CreateGameObject("ATT").AddComponent<Assets::VornModules::VornAnalyticsATTListener>();
    scene.Frame(0.1f);
    EXPECT_TRUE(Corva::CorvaAnalytics::IsInitialized());
    std::string text;
    Engine::Files::ReadAllText(Corva::CorvaAnalytics::FilePath(), text);
    // Compares raw text, so it depends on the order of the keys and on there being no spaces
    // between them.
    EXPECT_NE(text.find("\"status\":\"start\",\"progression\":\"level_1\""), std::string::npos) << text;
    EXPECT_LT(text.find("\"start\""), text.find("\"fail\""));
  }
  Engine::Platform::ResetPlatform();
}

// Each line that reaches the file tells the platform (the browser build copies the folder to its
// storage then); a line held back until the SDK starts tells it when it is written.
TEST(AnalyticsStart, EachWrittenLineTellsThePlatform) {
  TestSupport::TempDir data;
  Engine::Platform::SetPersistentDataPath(data.Path());
  int written = 0;
  // The hook refers to a local counter, so it has to be removed before the test returns.
  Engine::Platform::SetPersistentDataWrittenHook([&written] { ++written; });
  {
    Engine::Scene scene;
    Corva::CorvaAnalytics::AddProgressionEvent(Corva::ProgressionStatus::Start, "level_1");
    EXPECT_EQ(written, 0);
    Corva::CorvaAnalytics::Initialize();
    // Starting writes the one line held back, which gives one notice. The later event is written
    // at once and gives the second.
    EXPECT_EQ(written, 1);
    Corva::CorvaAnalytics::AddProgressionEvent(Corva::ProgressionStatus::Complete, "level_1", 9);
    EXPECT_EQ(written, 2);
  }
  Engine::Platform::SetPersistentDataWrittenHook(nullptr);
}

}  // namespace
