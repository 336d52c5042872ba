#pragma once
// The service layer's ads front: results, the provider interface and the controller.
//
//   AdResult / AdCallback — how a show ends; every show calls its callback exactly once
//   VornIAdsProvider      — readiness and shows per kind, and the banner
//   VornAdsController     — the one caller's view (the service adapter): ShowVideoAd and
//                           ShowRewardedAd show when the provider is ready, otherwise the
//                           callback gets Failed before the call returns; readiness queries;
//                           the banner
//
// Without a provider every query logs the error "No video provider defined" and answers false,
// except ShowBanner, which stays silent.

#include <cstdint>
#include <functional>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/reflect.h"

namespace VORN::VornTavo::Ads {

enum class AdResult : int32_t { Finished = 0, Skipped = 1, Failed = 2 };
using AdCallback = std::function<void(AdResult)>;

class VornIAdsProvider : public Engine::Component {
 public:
  virtual bool InterstitialReady() = 0;
  virtual void ShowInterstitialAd(AdCallback callback) = 0;
  virtual bool RewardedReady() = 0;
  virtual void ShowRewardedAd(AdCallback callback) = 0;
  virtual bool BannerReady() { return false; }
  virtual void ShowBanner() {}
  virtual void HideBanner() {}
};

class VornAdsController : public Engine::Component {
 public:
  Engine::Ref<VornIAdsProvider> provider;

  void ShowVideoAd(AdCallback callback);
  void ShowRewardedAd(AdCallback callback);
  bool VideoAdReady();
  bool RewardedVideoReady();
  bool BannerReady();
  void ShowBanner();
  void HideBanner();

  static void Reflect(Engine::Fields<VornAdsController>& f) {
    f.Field("provider", &VornAdsController::provider);
  }

 private:
  bool ProviderPresent();
};

}  // namespace VORN::VornTavo::Ads
