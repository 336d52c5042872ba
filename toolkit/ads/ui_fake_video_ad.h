#pragma once
// The on-screen test ad and the provider that shows it.
//
//   UIFakeVideoAd   — a full-screen panel: Show(cb) opens it, its gauge fills over duration
//                     seconds of real time (a paused game still lets it run), the finish button
//                     appears once the time is up, the skip button only where skipping is
//                     allowed. Finish() and Skip() are for those buttons.
//   FakeAdsProvider — ready exactly for the kinds it has a panel for; a show opens that panel
//
// A show completes once: the callback is given up before it is called, so a second tap on a
// button, or a tap on both, can never answer twice (a second reward for one video). A duration
// of 0 or less is an ad already watched: the finish button shows at once.

#include <string>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/text.h"
#include "engine/ui/image.h"
#include "toolkit/ads/ads_provider.h"

namespace Vorn::Toolkit::Ads {

class UIFakeVideoAd : public Engine::Component {
 public:
  float duration = 5;
  bool canSkip = true;
  Engine::Ref<Engine::Image> gaugeImage;
  Engine::Ref<Engine::GameObject> finishButton;
  // Optional: shown where skipping is allowed.
  Engine::Ref<Engine::GameObject> skipButton;
  // Optional: the whole seconds left, empty once the time is up.
  Engine::Ref<Engine::Text> countdown;

  void Show(AdCallback callback);
  void Finish();
  void Skip();
  void Update() override;

  bool Showing() const { return static_cast<bool>(callback_); }
  // Elapsed share of the duration, 1 and more once watched to the end.
  float Progress() const;

  static void Reflect(Engine::Fields<UIFakeVideoAd>& f) {
    f.Field("duration", &UIFakeVideoAd::duration)
        .Field("canSkip", &UIFakeVideoAd::canSkip)
        .Field("gaugeImage", &UIFakeVideoAd::gaugeImage)
        .Field("finishButton", &UIFakeVideoAd::finishButton)
        .Field("skipButton", &UIFakeVideoAd::skipButton)
        .Field("countdown", &UIFakeVideoAd::countdown)
        .Method("Finish", &UIFakeVideoAd::Finish)
        .Method("Skip", &UIFakeVideoAd::Skip);
  }

 private:
  void Refresh();
  void Close(AdResult result);

  AdCallback callback_;
  float startTime_ = 0;
  int32_t shownSeconds_ = -1;
};

class FakeAdsProvider : public IAdsProvider {
 public:
  Engine::Ref<UIFakeVideoAd> fakeVideoAdObj;
  Engine::Ref<UIFakeVideoAd> fakeRewardedVideoAdObj;

  bool InterstitialReady() override { return static_cast<bool>(fakeVideoAdObj); }
  void ShowInterstitialAd(AdCallback callback) override;
  bool RewardedReady() override { return static_cast<bool>(fakeRewardedVideoAdObj); }
  void ShowRewardedAd(AdCallback callback) override;

  static void Reflect(Engine::Fields<FakeAdsProvider>& f) {
    f.Field("fakeVideoAdObj", &FakeAdsProvider::fakeVideoAdObj)
        .Field("fakeRewardedVideoAdObj", &FakeAdsProvider::fakeRewardedVideoAdObj);
  }
};

}  // namespace Vorn::Toolkit::Ads
