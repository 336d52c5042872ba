#pragma once
// VornSdkAdsProvider: the service layer's provider over the Corva Ads SDK, and VornAdsListener,
// the one-shot listener of one show.
//
// At creation the provider initializes the SDK with the platform's configuration (iOS reads
// iosConf, every other platform androidConf, see vorn_tavo_def.h) and waits, polling every half
// second of game time, to load the banner at the bottom centre. Readiness is the SDK's per
// placement. A show registers a VornAdsListener for its callback, then asks the SDK.
//
// House rules, where the SDK alone would let the game down:
//   - A listener answers only for its own placement, so with two shows under way a rewarded
//     callback never fires on an interstitial's finish (a reward for a video never watched).
//   - A show the SDK has not reported on after the configuration's showTimeout (real seconds)
//     completes as Failed; a report that comes later is ignored.
//   - ShowBanner runs one poller at most, however often the main menu asks; HideBanner stops a
//     waiting one, so a banner hidden before it could show stays hidden.

#include <memory>
#include <string>

#include "engine/coroutine.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "services/corva_ads.h"
#include "services/vorn_ads.h"
#include "services/vorn_tavo_def.h"

namespace VORN::VornTavo::Ads {

class VornAdsListener : public Corva::IShowListener, public std::enable_shared_from_this<VornAdsListener> {
 public:
  // Registers itself with the SDK.
  static std::shared_ptr<VornAdsListener> Create(std::string placementId, AdCallback callback);

  void OnAdsDidError(const std::string& placementId, const std::string& message) override;
  void OnAdsDidFinish(const std::string& placementId, Corva::ShowResult result) override;
  void TimeOut(float seconds);
  bool Done() const { return done_; }

  VornAdsListener(std::string placementId, AdCallback callback)
      : placementId_(std::move(placementId)), callback_(std::move(callback)) {}

 private:
  void Complete(AdResult result);

  std::string placementId_;
  AdCallback callback_;
  bool done_ = false;
};

class VornSdkAdsProvider : public VornIAdsProvider, public Corva::IInitializationListener {
 public:
  Engine::Ref<VornTavoDef> vornTavoDef;
  std::string bannerPlacementId;
  std::string simplePlacementId;
  std::string rewardedPlacementId;
  bool sdkIsInitialized = false;
  bool bannerIsLoaded = false;

  void Awake() override;

  bool InterstitialReady() override;
  void ShowInterstitialAd(AdCallback callback) override;
  bool RewardedReady() override;
  void ShowRewardedAd(AdCallback callback) override;
  bool BannerReady() override;
  void ShowBanner() override;
  void HideBanner() override;

  void OnInitializationComplete() override;
  void OnInitializationFailed(Corva::InitializationError error, const std::string& message) override;
  void OnBannerLoaded();
  void OnBannerError(const std::string& message);

  bool BannerPolling() const { return bannerPolling_; }

  static void Reflect(Engine::Fields<VornSdkAdsProvider>& f) {
    f.Field("vornTavoDef", &VornSdkAdsProvider::vornTavoDef);
  }

 private:
  void Show(const std::string& placementId, AdCallback callback);
  Engine::Coroutine LoadBannerWhenReady();
  Engine::Coroutine ShowBannerWhenReady();
  Engine::Coroutine TimeOutShow(std::weak_ptr<VornAdsListener> listener, float seconds);

  bool bannerPolling_ = false;
  Engine::CoroutineId bannerPoller_ = 0;
};

}  // namespace VORN::VornTavo::Ads
