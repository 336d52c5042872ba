/*
 * Passes ad requests on to the provider once it is known to exist and, for shows, to be ready. A
 * show's callback has one holder: it is either moved into the provider or answered here with
 * Failed. The banner calls have no callback, so a refusal appears only in the log.
 */
#include "toolkit/ads/ads_controller.h"

#include "engine/log.h"

namespace Vorn::Toolkit::Ads {

namespace {
constexpr const char* kNoProvider = "No video provider defined";
}  // namespace

void AdsController::ShowVideoAd(AdCallback callback) {
  Engine::Log::Info("ShowVideoAd", this);
  if (!provider) {
    Engine::Log::Error(kNoProvider, this);
    // Calling an empty std::function throws, so a caller that passes no callback needs this test.
    if (callback) callback(AdResult::Failed);
    return;
  }
  if (provider->InterstitialReady()) {
    provider->ShowInterstitialAd(std::move(callback));
    // The callback has been moved from, so control must not reach the Failed answer below.
    return;
  }
  Engine::Log::Info("Interstitial ad provider not ready", this);
  if (callback) callback(AdResult::Failed);
}

void AdsController::ShowRewardedAd(AdCallback callback) {
  Engine::Log::Info("ShowRewardedAd", this);
  if (!provider) {
    Engine::Log::Error(kNoProvider, this);
    if (callback) callback(AdResult::Failed);
    return;
  }
  if (provider->RewardedReady()) {
    provider->ShowRewardedAd(std::move(callback));
    return;
  }
  Engine::Log::Info("Rewarded ad provider not ready", this);
  if (callback) callback(AdResult::Failed);
}

bool AdsController::RewardedVideoReady() {
  return provider && provider->RewardedReady();
}

bool AdsController::BannerReady() {
  return provider && provider->BannerReady();
}

void AdsController::ShowBanner() {
  Engine::Log::Info("ShowBanner", this);
  if (!provider) {
    Engine::Log::Error(kNoProvider, this);
    return;
  }
  if (provider->BannerReady()) {
    provider->ShowBanner();
  } else {
    Engine::Log::Info("Banner ad provider not ready", this);
  }
}

void AdsController::HideBanner() {
  Engine::Log::Info("HideBanner", this);
  if (!provider) {
    Engine::Log::Error(kNoProvider, this);
    return;
  }
  // Readiness is not asked here, so a provider that reports no banner ready still gets the request
  // to hide one.
  provider->HideBanner();
}

}  // namespace Vorn::Toolkit::Ads
