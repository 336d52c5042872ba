/*
 * Turns the SDK's show reports into one answer per show and holds banner calls back behind polls.
 * Show registers a listener, starts the ad and, if no answer came during the call, starts a timer;
 * error, finish and timer all meet in Complete, where done_ lets the first one win. Awake
 * initializes the SDK and starts the load poll; sdkIsInitialized releases that poll, and
 * bannerIsLoaded, set by the load callback, helps release a waiting ShowBanner.
 */
#include "services/vorn_sdk_ads_provider.h"

#include <utility>

#include "engine/log.h"

namespace VORN::VornTavo::Ads {

std::shared_ptr<VornAdsListener> VornAdsListener::Create(std::string placementId, AdCallback callback) {
  // The listener must be owned by a shared_ptr from the start, because Complete calls
  // shared_from_this, which throws without one.
  auto listener = std::make_shared<VornAdsListener>(std::move(placementId), std::move(callback));
  Corva::CorvaAds::AddListener(listener);
  return listener;
}

void VornAdsListener::OnAdsDidError(const std::string& placementId, const std::string& message) {
  if (done_ || placementId != placementId_) return;
  Engine::Log::Info("Corva Ads Error : " + message);
  Complete(AdResult::Failed);
}

void VornAdsListener::OnAdsDidFinish(const std::string& placementId, Corva::ShowResult result) {
  if (done_ || placementId != placementId_) return;
  switch (result) {
    case Corva::ShowResult::Completed:
      return Complete(AdResult::Finished);
    case Corva::ShowResult::Skipped:
      return Complete(AdResult::Skipped);
    default:
      return Complete(AdResult::Failed);
  }
}

void VornAdsListener::TimeOut(float seconds) {
  if (done_) return;
  Engine::Log::Warning("VornTavo : no answer from Corva Ads for " + placementId_ + " after " +
                       std::to_string(static_cast<int>(seconds)) + " s, the show counts as failed");
  Complete(AdResult::Failed);
}

void VornAdsListener::Complete(AdResult result) {
  // Set first, so a report or timeout that arrives while the listener is removed or the callback
  // runs is ignored.
  done_ = true;
  const auto keepAlive = shared_from_this();  // the SDK's list may hold the last reference
  Corva::CorvaAds::RemoveListener(this);
  // Moved out, so whatever the callback captured is released when this call ends, even if someone
  // still holds the listener.
  AdCallback callback = std::exchange(callback_, nullptr);
  if (callback) callback(result);
}

void VornSdkAdsProvider::Awake() {
  if (!Corva::CorvaAds::IsSupported()) return;
  if (!vornTavoDef) return;
  const VornTavoPlatformConf& conf = vornTavoDef->PlatformConf();
  if (conf.gameId.empty()) return;
  // Cleared before Initialize, so a completion reported from inside that call is not overwritten.
  sdkIsInitialized = false;
  bannerIsLoaded = false;
  Engine::Log::Info("Waiting for initialize ads " + conf.gameId, this);
  Corva::CorvaAds::Initialize(conf.gameId, vornTavoDef->testMode, vornTavoDef->enablePerPlacementLoad, this);
  bannerPlacementId = conf.bannerPlacementId;
  simplePlacementId = conf.simplePlacementId;
  rewardedPlacementId = conf.rewardedPlacementId;
  // The placement ids must be set by now: the coroutine runs at once up to its first wait, and
  // with the SDK already initialized that includes LoadBanner.
  StartCoroutine(LoadBannerWhenReady());
}

Engine::Coroutine VornSdkAdsProvider::LoadBannerWhenReady() {
  Engine::Log::Info("Waiting for load banner " + bannerPlacementId, this);
  while (!sdkIsInitialized) co_await Engine::WaitForSeconds{0.5f};
  Corva::BannerLoadOptions options;
  // Captures a Ref, so a banner answer that arrives after the provider is destroyed finds Get()
  // null and is dropped.
  options.loadCallback = [self = Engine::Ref<VornSdkAdsProvider>(this)] {
    if (VornSdkAdsProvider* provider = self.Get()) provider->OnBannerLoaded();
  };
  options.errorCallback = [self = Engine::Ref<VornSdkAdsProvider>(this)](const std::string& message) {
    if (VornSdkAdsProvider* provider = self.Get()) provider->OnBannerError(message);
  };
  Corva::CorvaAds::SetBannerPosition(Corva::BannerPosition::BOTTOM_CENTER);
  Corva::CorvaAds::LoadBanner(bannerPlacementId, std::move(options));
}

void VornSdkAdsProvider::OnInitializationComplete() {
  Engine::Log::Info("VornTavo : Corva Ads initialization complete.", this);
  sdkIsInitialized = true;
}

void VornSdkAdsProvider::OnInitializationFailed(Corva::InitializationError error,
                                                const std::string& message) {
  Engine::Log::Info(
      std::string("Corva Ads initialization failed : ") + Corva::ToString(error) + " - " + message, this);
}

void VornSdkAdsProvider::OnBannerLoaded() {
  Engine::Log::Info("VornTavo : Banner Loaded", this);
  bannerIsLoaded = true;
}

void VornSdkAdsProvider::OnBannerError(const std::string& message) {
  Engine::Log::Info("VornTavo : Banner Error: " + message, this);
}

bool VornSdkAdsProvider::InterstitialReady() {
  return Corva::CorvaAds::IsReady(simplePlacementId);
}

bool VornSdkAdsProvider::RewardedReady() {
  return Corva::CorvaAds::IsReady(rewardedPlacementId);
}

bool VornSdkAdsProvider::BannerReady() {
  return Corva::CorvaAds::IsReady(bannerPlacementId);
}

void VornSdkAdsProvider::ShowInterstitialAd(AdCallback callback) {
  Show(simplePlacementId, std::move(callback));
}

void VornSdkAdsProvider::ShowRewardedAd(AdCallback callback) {
  Show(rewardedPlacementId, std::move(callback));
}

void VornSdkAdsProvider::Show(const std::string& placementId, AdCallback callback) {
  // Registered before the SDK is asked, so an answer given inside its Show is caught; Done() is
  // then true and no timer starts.
  const std::shared_ptr<VornAdsListener> listener = VornAdsListener::Create(placementId, std::move(callback));
  Corva::CorvaAds::Show(placementId);
  if (listener->Done()) return;
  const float timeout = vornTavoDef ? vornTavoDef->showTimeout : 60.0f;
  StartCoroutine(TimeOutShow(listener, timeout));
}

Engine::Coroutine VornSdkAdsProvider::TimeOutShow(std::weak_ptr<VornAdsListener> listener, float seconds) {
  co_await Engine::WaitForSecondsRealtime{seconds};
  // The weak reference does not keep an answered listener alive until the timer ends; one still
  // held elsewhere returns from TimeOut on done_.
  if (const auto pending = listener.lock()) pending->TimeOut(seconds);
}

void VornSdkAdsProvider::ShowBanner() {
  if (bannerPolling_) return;
  // Set before the coroutine starts, because a banner that is ready at once clears it in there;
  // set afterwards, it would stay true and block later calls.
  bannerPolling_ = true;
  // A banner already loaded shows inside StartCoroutine, which then ends the poll at once.
  const Engine::CoroutineId poller = StartCoroutine(ShowBannerWhenReady());
  if (bannerPolling_) bannerPoller_ = poller;
}

Engine::Coroutine VornSdkAdsProvider::ShowBannerWhenReady() {
  Engine::Log::Info("Waiting for show banner " + bannerPlacementId, this);
  while (!(BannerReady() && bannerIsLoaded)) co_await Engine::WaitForSeconds{0.5f};
  Engine::Log::Info("VornTavo : Banner ready", this);
  bannerPolling_ = false;
  bannerPoller_ = 0;
  Corva::CorvaAds::ShowBanner(bannerPlacementId);
}

void VornSdkAdsProvider::HideBanner() {
  if (bannerPolling_) {
    StopCoroutine(bannerPoller_);
    bannerPolling_ = false;
    bannerPoller_ = 0;
  }
  // Sent whether or not a poll was waiting, since an earlier ShowBanner may already have put the
  // banner on screen.
  Corva::CorvaAds::HideBanner(false);
}

}  // namespace VORN::VornTavo::Ads
