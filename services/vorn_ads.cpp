/*
 * Stands between callers and the ads provider, passing a show on only when the provider says that
 * kind is ready. On that path the callback moves to the provider, which must then call it; on the
 * others it is called here with Failed.
 */
#include "services/vorn_ads.h"

#include <utility>

#include "engine/log.h"

namespace VORN::VornTavo::Ads {

bool VornAdsController::ProviderPresent() {
  if (provider) return true;
  Engine::Log::Error("No video provider defined", this);
  return false;
}

void VornAdsController::ShowVideoAd(AdCallback callback) {
  // Checked apart from readiness, because VideoAdReady also answers false without a provider and
  // the log would then blame both causes.
  if (!provider) {
    Engine::Log::Error("No video provider defined", this);
    if (callback) callback(AdResult::Failed);
    return;
  }
  if (VideoAdReady()) {
    provider->ShowInterstitialAd(std::move(callback));
    return;
  }
  Engine::Log::Info("Interstitial ad provider not ready", this);
  if (callback) callback(AdResult::Failed);
}

void VornAdsController::ShowRewardedAd(AdCallback callback) {
  if (!provider) {
    Engine::Log::Error("No video provider defined", this);
    if (callback) callback(AdResult::Failed);
    return;
  }
  if (RewardedVideoReady()) {
    provider->ShowRewardedAd(std::move(callback));
    return;
  }
  Engine::Log::Info("Rewarded ad provider not ready", this);
  if (callback) callback(AdResult::Failed);
}

bool VornAdsController::VideoAdReady() {
  // The short circuit keeps a missing provider from being dereferenced.
  return ProviderPresent() && provider->InterstitialReady();
}

bool VornAdsController::RewardedVideoReady() {
  return ProviderPresent() && provider->RewardedReady();
}

bool VornAdsController::BannerReady() {
  return ProviderPresent() && provider->BannerReady();
}

void VornAdsController::ShowBanner() {
  if (provider) provider->ShowBanner();
}

void VornAdsController::HideBanner() {
  if (ProviderPresent()) provider->HideBanner();
}

}  // namespace VORN::VornTavo::Ads
