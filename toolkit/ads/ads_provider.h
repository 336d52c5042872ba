#pragma once
// The toolkit's own ads layer: results, the provider interface and the placeholder provider.
//
//   AdResult / AdCallback — how every show ends; a callback is called once per show
//   IAdsProvider          — what a provider answers: readiness and shows per kind, the banner
//   SdkV3AdsProvider      — a provider that is never ready; its placement settings are kept for
//                           the day a real SDK stands behind it
//
// The game shows its ads through the service layer (services/); this layer is the toolkit's,
// with the on-screen test ad (ui_fake_video_ad.h) that the service layer's own SDK draws with.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/reflect.h"

namespace Vorn::Toolkit::Ads {

enum class AdResult : int32_t { Finished = 0, Skipped = 1, Failed = 2 };
using AdCallback = std::function<void(AdResult)>;

class IAdsProvider : public Engine::Component {
 public:
  virtual bool InterstitialReady() = 0;
  virtual void ShowInterstitialAd(AdCallback callback) = 0;
  virtual bool RewardedReady() = 0;
  virtual void ShowRewardedAd(AdCallback callback) = 0;
  virtual bool BannerReady() { return false; }
  virtual void ShowBanner() {}
  virtual void HideBanner() {}
};

class SdkV3AdsProvider : public IAdsProvider {
 public:
  std::string rewardedPlacementId = "rewardedVideo";
  std::string simplePlacementId = "video";
  std::string bannerPlacementId = "banner";
  std::string androidGameId;
  std::string iosGameId;
  bool debugMode = false;

  bool InterstitialReady() override { return false; }
  void ShowInterstitialAd(AdCallback callback) override {
    if (callback) callback(AdResult::Failed);
  }
  bool RewardedReady() override { return false; }
  void ShowRewardedAd(AdCallback callback) override {
    if (callback) callback(AdResult::Failed);
  }

  static void Reflect(Engine::Fields<SdkV3AdsProvider>& f) {
    f.Field("rewardedPlacementId", &SdkV3AdsProvider::rewardedPlacementId)
        .Field("simplePlacementId", &SdkV3AdsProvider::simplePlacementId)
        .Field("bannerPlacementId", &SdkV3AdsProvider::bannerPlacementId)
        .Field("androidGameId", &SdkV3AdsProvider::androidGameId)
        .Field("iosGameId", &SdkV3AdsProvider::iosGameId)
        .Field("debugMode", &SdkV3AdsProvider::debugMode);
  }
};

}  // namespace Vorn::Toolkit::Ads
