/*
 * Sets up the service stack on its own: the constructor fills three definition objects, a test may
 * edit them, and Build creates the ad panels first and then the service components on an object
 * that stays inactive until they are linked. The components get the definitions by pointer, so a
 * change made after Build still reaches them. Frames are run by hand, which lets a test stop while
 * the SDK is still starting or wait until it is up.
 */
#pragma once
// The service layer alone in a scene built in code: the Corva SDKs with a configuration the test
// may change before Build, the test ad panels, and the provider, controller, cap, cohorts,
// adapter and facade wired as the game scene wires them. Data goes to a fresh folder.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/platform.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "services/corva_ads.h"
#include "services/corva_ads_view.h"
#include "services/corva_analytics.h"
#include "services/tavo.h"
#include "services/vorn_ads.h"
#include "services/vorn_ads_frequencies_manager.h"
#include "services/vorn_sdk_ads_provider.h"
#include "services/vorn_tavo_adapter.h"
#include "support/temp_dir.h"
#include "toolkit/abtests/ab_cohorts.h"
#include "toolkit/ads/ui_fake_video_ad.h"

namespace TestSupport {

class ServicesFixture : public ::testing::Test {
 protected:
  using AdResult = VORN::VornTavo::Ads::AdResult;

  // The data path is set before any service exists, so what they write lands in this test's own
  // folder.
  ServicesFixture() {
    Engine::Platform::SetPersistentDataPath(data.Path());
    ads.initializationDelay = 1;
    ads.placements = {
        {"video", Corva::PlacementKind::Interstitial, 1, 1, 5, true, Corva::ReportMode::Normal},
        {"rewardedVideo", Corva::PlacementKind::Rewarded, 1, 1, 8, true, Corva::ReportMode::Normal},
        {"banner", Corva::PlacementKind::Banner, 1, 1, 0, false, Corva::ReportMode::Normal}};
    tavo.androidConf.gameId = "1234";
    tavo.maxNoAdsGames = 3;
    tavo.minDelayBetweenAds = 60;
    tavo.eitherFrequencyAllows = false;
    tavo.showTimeout = 10;
    tavo.privacyPolicyUrl = "https://tiltcrush.example/privacy";
    // With one extra cohort, a draw up to 0.5 gives Control and a higher one gives A, so the two
    // bands cover the whole range and the fallback is not reached.
    cohorts.cohortPercentageChance = 0.5f;
    cohorts.cohorts = {"A"};
  }
  // Platform settings are process-wide and would leak into the next test. This body runs before
  // the members are destroyed, so the reset comes ahead of the scene and the folder going away.
  ~ServicesFixture() override { Engine::Platform::ResetPlatform(); }

  // Call it once, after the settings and before anything that uses the component pointers, which
  // are null until then. The view comes first because the panel accessors below reach the panels
  // through it.
  void Build() {
    Engine::GameObject& view = scene.CreateGameObject("TestAds");
    view.AddComponent<Engine::RectTransform>();
    auto& v = view.AddComponent<Corva::CorvaAdsView>();
    v.interstitial = &Panel("Interstitial", view);
    v.rewarded = &Panel("Rewarded", view);
    Engine::GameObject& banner = scene.CreateGameObject("Banner", &view.Transform());
    v.banner = &banner.AddComponent<Engine::RectTransform>();
    banner.SetActive(false);

    Engine::GameObject& go = scene.CreateGameObject("Services");
    go.SetActive(false);  // every setting in place before anything wakes
    sdk = &go.AddComponent<Corva::CorvaAds>();
    sdk->def = &ads;
    provider = &go.AddComponent<VORN::VornTavo::Ads::VornSdkAdsProvider>();
    provider->vornTavoDef = &tavo;
    controller = &go.AddComponent<VORN::VornTavo::Ads::VornAdsController>();
    controller->provider = provider;
    cap = &go.AddComponent<VORN::VornTavo::Ads::VornAdsFrequenciesManager>();
    cap->vornTavoDef = &tavo;
    cohortProvider = &go.AddComponent<Vorn::Toolkit::ABTests::ToolkitABCohortProvider>();
    cohortProvider->cohortsDef = &cohorts;
    adapter = &go.AddComponent<VORN::VornTavo::VornTavoAdapter>();
    adapter->cohortProvider = cohortProvider;
    adapter->vornAdsController = controller;
    adapter->vornAdsFrequenciesManager = cap;
    adapter->vornTavoDef = &tavo;
    facade = &go.AddComponent<VORN::MetaTavo>();
    facade->source = adapter;
    go.SetActive(true);
    // One frame of 0.1 s is far shorter than the start delay of 1, so the SDK is still starting
    // when Build returns. A test that needs an ad to be ready has to let more time pass.
    Frame();
  }

  void Frame(float dt = 0.1f) { scene.Frame(dt); }
  // Runs whole frames of 0.1 s and rounds a remainder up: 0.25 gives 3 frames. The slack of 1e-4
  // absorbs the rounding of repeated float additions, so 2.1 gives 21 frames and not 22.
  void Seconds(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += 0.1f) Frame();
  }

  Vorn::Toolkit::Ads::UIFakeVideoAd& Interstitial() { return *Corva::CorvaAdsView::Instance()->interstitial; }
  Vorn::Toolkit::Ads::UIFakeVideoAd& Rewarded() { return *Corva::CorvaAdsView::Instance()->rewarded; }

  // Reads the whole file again on each call, so the result holds every line since the test began,
  // not just the new ones.
  std::vector<std::string> AnalyticsLines() const {
    std::string text;
    Engine::Files::ReadAllText(Corva::CorvaAnalytics::FilePath(), text);
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t end = text.find('\n', start);
      lines.push_back(text.substr(start, end - start));
      // Without a final newline the rest of the text becomes the last line and the loop ends. A
      // final newline adds no empty line: "a\nb\n" gives two entries.
      start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
  }

  // Declared before the scene and so destroyed after it: the folder outlasts the components.
  TempDir data;
  Engine::Scene scene;
  Corva::CorvaAdsDef ads;
  VORN::VornTavo::Ads::VornTavoDef tavo;
  Vorn::Toolkit::ABTests::ABCohortsDef cohorts;
  Corva::CorvaAds* sdk = nullptr;
  VORN::VornTavo::Ads::VornSdkAdsProvider* provider = nullptr;
  VORN::VornTavo::Ads::VornAdsController* controller = nullptr;
  VORN::VornTavo::Ads::VornAdsFrequenciesManager* cap = nullptr;
  Vorn::Toolkit::ABTests::ToolkitABCohortProvider* cohortProvider = nullptr;
  VORN::VornTavo::VornTavoAdapter* adapter = nullptr;
  VORN::MetaTavo* facade = nullptr;

 private:
  // Builds a panel with a gauge and a finish button but sets no skip button, since tests call Skip
  // directly. The panel is hidden last, once its children are attached, and the scene owns the
  // returned component.
  Vorn::Toolkit::Ads::UIFakeVideoAd& Panel(const std::string& name, Engine::GameObject& parent) {
    Engine::GameObject& root = scene.CreateGameObject(name, &parent.Transform());
    root.AddComponent<Engine::RectTransform>();
    auto& ad = root.AddComponent<Vorn::Toolkit::Ads::UIFakeVideoAd>();
    Engine::GameObject& gauge = scene.CreateGameObject("Gauge", &root.Transform());
    gauge.AddComponent<Engine::RectTransform>();
    ad.gaugeImage = &gauge.AddComponent<Engine::Image>();
    ad.finishButton = &scene.CreateGameObject("Finish", &root.Transform());
    root.SetActive(false);
    return ad;
  }
};

}  // namespace TestSupport
