/*
 * Tests the fake video panel and the controller that passes ad requests to a provider. Show opens
 * the panel and takes a callback, frames fill the gauge, and Finish or Skip ends the show with one
 * result. The fixture collects results in a list, so a test can see how often the callback ran as
 * well as what it was given. The controller is tried with a provider that lacks a panel, with one
 * that has it, and with no provider at all.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "toolkit/ads/ads_controller.h"
#include "toolkit/ads/ui_fake_video_ad.h"

namespace {

using Vorn::Toolkit::Ads::AdResult;
using Vorn::Toolkit::Ads::AdsController;
using Vorn::Toolkit::Ads::FakeAdsProvider;
using Vorn::Toolkit::Ads::UIFakeVideoAd;

// A test ad panel as the template builds it: gauge, finish and skip buttons, hidden at first.
class FakeVideoAdTest : public ::testing::Test {
 protected:
  // The buttons are bare objects: tests look at whether they are active and call Finish and Skip
  // directly. The root is hidden last, after the panel has its parts.
  FakeVideoAdTest() {
    Engine::GameObject& root = scene.CreateGameObject("Ad");
    root.AddComponent<Engine::RectTransform>();
    ad = &root.AddComponent<UIFakeVideoAd>();
    Engine::GameObject& gauge = scene.CreateGameObject("Gauge", &root.Transform());
    gauge.AddComponent<Engine::RectTransform>();
    ad->gaugeImage = &gauge.AddComponent<Engine::Image>();
    ad->finishButton = &scene.CreateGameObject("Finish", &root.Transform());
    ad->skipButton = &scene.CreateGameObject("Skip", &root.Transform());
    root.SetActive(false);
  }
  void Frame(float dt) { scene.Frame(dt); }

  Engine::Scene scene;
  UIFakeVideoAd* ad = nullptr;
  std::vector<AdResult> results;
  // The callback refers to this fixture, and results pile up across shows until a test clears
  // them.
  Vorn::Toolkit::Ads::AdCallback Record() {
    return [this](AdResult r) { results.push_back(r); };
  }
};

TEST_F(FakeVideoAdTest, TheFinishButtonShowsOnTheFirstFrameTheDurationHasPassedInRealTime) {
  ad->duration = 1;
  // With the time scale at 0 game time stands still, so a panel that counted it would never fill
  // its gauge.
  Engine::Time::SetTimeScale(0);  // a paused game still lets the ad run
  ad->Show(Record());
  EXPECT_TRUE(ad->GameObject().ActiveSelf());
  EXPECT_FLOAT_EQ(ad->gaugeImage->FillAmount(), 0);
  EXPECT_FALSE(ad->finishButton->ActiveSelf());
  EXPECT_TRUE(ad->skipButton->ActiveSelf());
  // Three frames of 0.25 s out of a duration of 1 fill the gauge to 0.75, which is not enough for
  // the finish button.
  for (int i = 0; i < 3; ++i) Frame(0.25f);
  EXPECT_FALSE(ad->finishButton->ActiveSelf());
  EXPECT_NEAR(ad->gaugeImage->FillAmount(), 0.75f, 1e-4);
  // 0.25 is exact in binary, so the sum is exactly 1 here. Reaching the duration counts as having
  // passed it.
  Frame(0.25f);
  EXPECT_TRUE(ad->finishButton->ActiveSelf());
  EXPECT_FALSE(ad->skipButton->ActiveSelf()) << "once watched, only closing is left";
  ad->Finish();
  EXPECT_EQ(results, std::vector<AdResult>{AdResult::Finished});
  EXPECT_FALSE(ad->GameObject().ActiveSelf());
}

TEST_F(FakeVideoAdTest, SkipWhereSkippingIsNotAllowedChangesNothing) {
  ad->canSkip = false;
  ad->Show(Record());
  Frame(0.1f);
  EXPECT_FALSE(ad->skipButton->ActiveSelf());
  // Hiding the button is not enough: the call itself is ignored too, so there is no result and the
  // panel stays open.
  ad->Skip();
  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(ad->GameObject().ActiveSelf());
}

// Every pair of taps after a show answers once: a second tap never rewards twice.
TEST_F(FakeVideoAdTest, ASecondTapNeverCompletesTheShowAgain) {
  using Tap = void (UIFakeVideoAd::*)();
  // All four orders of the two ways to end a show.
  const std::pair<Tap, Tap> taps[] = {{&UIFakeVideoAd::Finish, &UIFakeVideoAd::Finish},
                                      {&UIFakeVideoAd::Finish, &UIFakeVideoAd::Skip},
                                      {&UIFakeVideoAd::Skip, &UIFakeVideoAd::Finish},
                                      {&UIFakeVideoAd::Skip, &UIFakeVideoAd::Skip}};
  // The same panel serves each pass, so an answered show has to leave it ready for the next one.
  for (const auto& tap : taps) {
    results.clear();
    UIFakeVideoAd& panel = *ad;
    panel.Show(Record());
    (panel.*tap.first)();
    (panel.*tap.second)();
    EXPECT_EQ(results.size(), 1u);
  }
}

TEST_F(FakeVideoAdTest, AZeroDurationAdIsWatchedAtOnce) {
  // With a duration of 0 there is nothing to divide the elapsed time by, and with -1 the fraction
  // would be negative. Both must count as fully watched after a single frame.
  for (float duration : {0.0f, -1.0f}) {
    ad->duration = duration;
    ad->Show(Record());
    Frame(0.02f);
    EXPECT_TRUE(ad->finishButton->ActiveSelf());
    EXPECT_FLOAT_EQ(ad->gaugeImage->FillAmount(), 1);
    EXPECT_FLOAT_EQ(ad->Progress(), 1);
    // Ends this show before the loop opens the panel again with the next duration.
    ad->Finish();
  }
}

TEST_F(FakeVideoAdTest, TheFakeProviderIsReadyForThePanelsItHas) {
  Engine::GameObject& go = scene.CreateGameObject("Ads");
  auto& provider = go.AddComponent<FakeAdsProvider>();
  auto& controller = go.AddComponent<AdsController>();
  controller.provider = &provider;
  EXPECT_FALSE(controller.RewardedVideoReady());
  controller.ShowVideoAd(Record());
  // With no panel to show, the request fails before the call returns instead of leaving the caller
  // waiting.
  EXPECT_EQ(results, std::vector<AdResult>{AdResult::Failed});
  provider.fakeRewardedVideoAdObj = ad;
  EXPECT_TRUE(controller.RewardedVideoReady());
  // The panel was given for rewarded videos only and does not make interstitials ready.
  EXPECT_FALSE(provider.InterstitialReady());
  controller.ShowRewardedAd(Record());
  EXPECT_TRUE(ad->GameObject().ActiveSelf());
}

TEST(ToolkitAdsController, WithoutAProviderItLogsTheCallThenTheErrorAndFails) {
  Engine::Scene scene;
  auto& controller = scene.CreateGameObject("Ads").AddComponent<AdsController>();
  Engine::LogCapture log;
  std::vector<AdResult> results;
  controller.ShowVideoAd([&](AdResult r) { results.push_back(r); });
  // Exactly two entries in a fixed order: the call is logged before the missing provider is found.
  ASSERT_EQ(log.Entries().size(), 2u);
  EXPECT_EQ(log.Entries()[0].level, Engine::LogLevel::Info);
  EXPECT_EQ(log.Entries()[0].text, "ShowVideoAd");
  EXPECT_EQ(log.Entries()[1].level, Engine::LogLevel::Error);
  EXPECT_EQ(log.Entries()[1].text, "No video provider defined");
  EXPECT_EQ(results, std::vector<AdResult>{AdResult::Failed});
  // Drops the two entries above, so the last check sees only what the readiness questions log.
  log.Clear();
  EXPECT_FALSE(controller.RewardedVideoReady());
  EXPECT_FALSE(controller.BannerReady());
  EXPECT_TRUE(log.Entries().empty()) << "readiness answers quietly";
}

}  // namespace
