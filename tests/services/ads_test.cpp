/*
 * Drives the ad services through simulated time: a test sets up the ad and frequency
 * configuration, calls Build, advances the clock with Seconds or Frame, then asks the controller
 * for ads. Outcomes come back through callbacks, so most tests compare the list of results they
 * gathered, and some also match log lines. Settings that matter at start-up have to be changed
 * before Build or before the services object is activated. A check made right after a call, with
 * no time advanced, proves that the answer came synchronously.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/corva_ads.h"
#include "services/services_fixture.h"
#include "services/vorn_sdk_ads_provider.h"

namespace {

using VORN::VornTavo::Ads::AdResult;
using VORN::VornTavo::Ads::VornAdsListener;

class AdsTest : public TestSupport::ServicesFixture {
 protected:
  // Appends instead of overwriting, so a test sees both the order of the outcomes and a callback
  // that fires twice. The callback holds this, so it must not run after the fixture is gone.
  VORN::VornTavo::Ads::AdCallback Record() {
    return [this](AdResult r) { results.push_back(r); };
  }
  std::vector<AdResult> results;
};

// Both limits are inclusive. With a maximum of 3 games and both conditions required, 3 games at 59
// seconds is refused and at 60 seconds allowed, while 2 games at 120 seconds is still refused.
// When either condition is enough, 3 games at 0 seconds passes.
TEST_F(AdsTest, TheFrequencyCap) {
  struct Case {
    bool either;
    int32_t maxGames;
    int32_t games;
    float secondsSinceAd;
    bool allowed;
  };
  const Case cases[] = {
      // Both conditions (the shipped tuning).
      {false, 3, 2, 120, false},
      {false, 3, 3, 59, false},
      {false, 3, 3, 60, true},
      {false, 0, 0, 60, true},
      // Either condition alone.
      {true, 3, 2, 59, false},
      {true, 3, 3, 0, true},
      {true, 3, 0, 60, true},
      {true, 0, 0, 0, true},
  };
  Build();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.either << " " << c.maxGames << " " << c.games << " "
                                    << c.secondsSinceAd);
    tavo.eitherFrequencyAllows = c.either;
    tavo.maxNoAdsGames = c.maxGames;
    // The cap and clock are shared by all the cases, so each one starts from a fresh ad. Without
    // this, the 2 games of the first case would count towards the second.
    cap->AdsSeen();
    for (int32_t i = 0; i < c.games; ++i) cap->UpdateNoAdsGamesNumber();
    // Moves the clock directly instead of stepping frames, so 59 and 60 seconds fall exactly on
    // either side of the limit.
    scene.GetClock().time += static_cast<double>(c.secondsSinceAd);
    EXPECT_EQ(cap->CanShowInterstitial(), c.allowed);
  }
}

TEST_F(AdsTest, NothingAtLaunchThenTheSDKIsReadyAfterItsDelaysAndShowsEndAsThePanelCloses) {
  Build();
  EXPECT_FALSE(controller->VideoAdReady());
  Seconds(2.1f);  // initialization, then the placements' loads
  ASSERT_TRUE(controller->VideoAdReady());
  ASSERT_TRUE(controller->RewardedVideoReady());
  EXPECT_TRUE(sdk->TestMode() == tavo.testMode);

  controller->ShowVideoAd(Record());
  EXPECT_TRUE(Interstitial().GameObject().ActiveSelf());
  EXPECT_FALSE(controller->VideoAdReady()) << "a shown ad is spent";
  Frame();
  Interstitial().Skip();
  controller->ShowRewardedAd(Record());
  Seconds(8.1f);
  ASSERT_TRUE(Rewarded().finishButton->ActiveSelf());
  Rewarded().Finish();
  EXPECT_EQ(results, (std::vector<AdResult>{AdResult::Skipped, AdResult::Finished}));
  Seconds(1.1f);
  EXPECT_TRUE(controller->VideoAdReady()) << "the placement loads again after its show";
}

TEST_F(AdsTest, ABadGameIdFailsInitializationAndEveryShowFailsAtOnce) {
  // Set before Build, because the provider takes its game id when it starts.
  tavo.androidConf.gameId = "not-a-number";
  Engine::LogCapture log;
  Build();
  Seconds(3);
  EXPECT_TRUE(log.Has(
      Engine::LogLevel::Info,
      "Corva Ads initialization failed : INVALID_ARGUMENT - Game ID 'not-a-number' is not a valid game ID"));
  controller->ShowVideoAd(Record());
  EXPECT_EQ(results, std::vector<AdResult>{AdResult::Failed}) << "before the call returns";
  EXPECT_TRUE(log.Has(Engine::LogLevel::Info, "Interstitial ad provider not ready"));
  // The banner request gets 3 seconds to show that waiting does not bring up a banner after
  // initialization has failed.
  controller->ShowBanner();
  Seconds(3);
  EXPECT_FALSE(sdk->BannerShown());
}

TEST_F(AdsTest, AnEmptyPlacementNeverLoadsAndAFailingConfigurationNeverStarts) {
  // Placement 0 is the interstitial. It stays unready after 30 seconds, although a normal load is
  // done within 2.1, and the rewarded placement still loads, so one empty placement does not hold
  // up the other.
  ads.placements[0].fillRate = 0;
  Build();
  Seconds(30);
  EXPECT_FALSE(controller->VideoAdReady());
  EXPECT_TRUE(controller->RewardedVideoReady());

  Engine::Scene again;
  ads.failInitialization = true;
  ads.initializationError = Corva::InitializationError::AD_BLOCKER_DETECTED;
  auto& go = again.CreateGameObject("Services");
  // Kept inactive while the components get their configuration pointers, so that start-up on
  // activation finds them set.
  go.SetActive(false);
  go.AddComponent<Corva::CorvaAds>().def = &ads;
  go.AddComponent<VORN::VornTavo::Ads::VornSdkAdsProvider>().vornTavoDef = &tavo;
  Engine::LogCapture log;
  go.SetActive(true);
  for (int i = 0; i < 30; ++i) again.Frame(0.1f);
  EXPECT_FALSE(Corva::CorvaAds::IsInitialized());
  EXPECT_TRUE(log.Has(Engine::LogLevel::Info,
                      "Corva Ads initialization failed : AD_BLOCKER_DETECTED - "
                      "initialization refused by the configuration"));
  // Makes the fixture's scene current again before the local one is destroyed at the end of the
  // test.
  scene.MakeCurrent();
}

TEST_F(AdsTest, iOSReadsItsOwnConfigurationAndEveryOtherPlatformTheAndroidOne) {
  tavo.iosConf.gameId = "999";
  tavo.iosConf.simplePlacementId = "ios_video";
  for (auto platform :
       {Engine::Platform::RuntimePlatform::IPhonePlayer, Engine::Platform::RuntimePlatform::LinuxPlayer,
        Engine::Platform::RuntimePlatform::WebGLPlayer}) {
    Engine::Platform::SetCurrentPlatform(platform);
    // A new capture for each platform, so a line logged for an earlier one cannot satisfy the
    // check.
    Engine::LogCapture log;
    Engine::Scene scene2;
    auto& go = scene2.CreateGameObject("Services");
    go.SetActive(false);
    go.AddComponent<Corva::CorvaAds>().def = &ads;
    auto& p = go.AddComponent<VORN::VornTavo::Ads::VornSdkAdsProvider>();
    p.vornTavoDef = &tavo;
    go.SetActive(true);
    const bool ios = platform == Engine::Platform::RuntimePlatform::IPhonePlayer;
    EXPECT_TRUE(log.Has(Engine::LogLevel::Info,
                        ios ? "Waiting for initialize ads 999" : "Waiting for initialize ads 1234"));
    EXPECT_EQ(p.simplePlacementId, ios ? "ios_video" : "video");
  }
  scene.MakeCurrent();
}

TEST_F(AdsTest, AShowTheSDKNeverReportsOnTimesOutAsFailedAndALateReportIsIgnored) {
  ads.placements[0].report = Corva::ReportMode::Never;
  Build();
  Seconds(2.1f);
  Engine::LogCapture log;
  controller->ShowVideoAd(Record());
  EXPECT_FALSE(Interstitial().GameObject().ActiveSelf()) << "the lost show draws nothing";
  // Brackets the timeout: nothing is reported at 9.5 seconds, and the failure has arrived by 10.5.
  Seconds(9.5f);
  EXPECT_TRUE(results.empty());
  Seconds(1);
  EXPECT_EQ(results, std::vector<AdResult>{AdResult::Failed});
  // The timed-out show must also take its listener off the SDK, or listeners would pile up with
  // each lost show.
  EXPECT_EQ(sdk->ListenerCount(), 0u);
  EXPECT_EQ(log.CountLevel(Engine::LogLevel::Warning), 1);
}

TEST_F(AdsTest, AListenerAnswersOnlyForItsOwnPlacement) {
  Build();
  std::vector<AdResult> rewarded;
  auto listener = VornAdsListener::Create("rewardedVideo", [&](AdResult r) { rewarded.push_back(r); });
  listener->OnAdsDidFinish("video", Corva::ShowResult::Completed);
  listener->OnAdsDidError("video", "another ad's trouble");
  EXPECT_TRUE(rewarded.empty()) << "an interstitial's finish is no reward";
  listener->OnAdsDidFinish("rewardedVideo", Corva::ShowResult::Completed);
  // The repeated finish must add nothing, otherwise one video could be rewarded twice.
  listener->OnAdsDidFinish("rewardedVideo", Corva::ShowResult::Completed);
  EXPECT_EQ(rewarded, std::vector<AdResult>{AdResult::Finished});
}

TEST_F(AdsTest, ARewardedVideoAskedForDuringAnInterstitialFailsAloneAndRewardsNothing) {
  Build();
  Seconds(2.1f);
  std::vector<AdResult> interstitial;
  std::vector<AdResult> rewarded;
  controller->ShowVideoAd([&](AdResult r) { interstitial.push_back(r); });
  controller->ShowRewardedAd([&](AdResult r) { rewarded.push_back(r); });
  EXPECT_EQ(rewarded, std::vector<AdResult>{AdResult::Failed}) << "one ad at a time";
  EXPECT_TRUE(interstitial.empty());
  Seconds(5.1f);
  Interstitial().Finish();
  EXPECT_EQ(interstitial, std::vector<AdResult>{AdResult::Finished});
  // Still a single entry: the interstitial's finish did not reach the rewarded callback.
  EXPECT_EQ(rewarded, std::vector<AdResult>{AdResult::Failed});
}

TEST_F(AdsTest, ShowErrorsAndUnknownResultsReachTheCallbackAsFailed) {
  ads.placements[1].report = Corva::ReportMode::Error;
  Build();
  Seconds(2.1f);
  Engine::LogCapture log;
  controller->ShowRewardedAd(Record());
  EXPECT_EQ(results, std::vector<AdResult>{AdResult::Failed});
  EXPECT_TRUE(log.Has(Engine::LogLevel::Info,
                      "Corva Ads Error : The ad of placement rewardedVideo could not be played"));
  auto listener = VornAdsListener::Create("video", Record());
  // A value outside the named results, to show that an unknown one counts as a failure and not as
  // a reward.
  listener->OnAdsDidFinish("video", static_cast<Corva::ShowResult>(7));
  EXPECT_EQ(results.back(), AdResult::Failed);
}

TEST_F(AdsTest, TheBannerAskedForManyTimesAtLaunchHasOnePollerAndShowsAtTheBottomCentre) {
  Build();
  Engine::LogCapture log;
  // Five requests before the SDK is ready share one wait, hence one waiting line and later one
  // ready line in the log.
  for (int i = 0; i < 5; ++i) controller->ShowBanner();
  EXPECT_EQ(log.Count(Engine::LogLevel::Info, "Waiting for show banner banner"), 1);
  Seconds(3);
  ASSERT_TRUE(sdk->BannerShown());
  EXPECT_EQ(sdk->BannerPlace(), Corva::BannerPosition::BOTTOM_CENTER);
  auto* banner = Corva::CorvaAdsView::Instance()->banner.Get();
  EXPECT_TRUE(banner->GameObject().ActiveSelf());
  EXPECT_EQ(banner->AnchorMin(), Engine::Vector2(0.5f, 0));
  EXPECT_EQ(log.Count(Engine::LogLevel::Info, "VornTavo : Banner ready"), 1);
  controller->HideBanner();
  EXPECT_FALSE(banner->GameObject().ActiveSelf());
  controller->ShowBanner();  // loaded already: it shows at once
  EXPECT_TRUE(banner->GameObject().ActiveSelf());
  EXPECT_FALSE(provider->BannerPolling());
}

TEST_F(AdsTest, ABannerHiddenBeforeItCouldShowStaysHidden) {
  Build();
  controller->ShowBanner();
  // Hiding has to cancel the pending request, not just hide a visible banner. Otherwise the banner
  // would appear within the 3 seconds that follow, as it does when nobody hides it.
  controller->HideBanner();
  Seconds(3);
  EXPECT_FALSE(sdk->BannerShown());
}

TEST_F(AdsTest, WithoutAProviderQueriesLogAndShowsFailAtOnce) {
  Build();
  controller->provider = nullptr;
  Engine::LogCapture log;
  EXPECT_FALSE(controller->VideoAdReady());
  EXPECT_FALSE(controller->RewardedVideoReady());
  EXPECT_FALSE(controller->BannerReady());
  controller->HideBanner();
  // Three readiness queries and HideBanner log one error each, which makes 4.
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "No video provider defined"), 4);
  controller->ShowBanner();
  EXPECT_EQ(log.Count(Engine::LogLevel::Error, "No video provider defined"), 4) << "the banner asks quietly";
  controller->ShowVideoAd(Record());
  controller->ShowRewardedAd(Record());
  EXPECT_EQ(results, (std::vector<AdResult>{AdResult::Failed, AdResult::Failed}));
}

}  // namespace
