/*
 * Translates the game's calls into ads, cohort and analytics calls, and answers the caller itself
 * when the service needed is absent. Finished games feed the frequency manager, ShowInterstitial
 * asks it for permission, and the ad callbacks start it over. Awake must have connected the cohort
 * provider to the preference store before a cohort is read, since that is where the provider loads
 * and saves it.
 */
#include "services/vorn_tavo_adapter.h"

#include <utility>

#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "services/corva_analytics.h"
#include "toolkit/ui/number_cast.h"

namespace VORN::VornTavo {

void VornTavoAdapter::Awake() {
  if (!cohortProvider) return;
  cohortProvider->Setup(
      [] { return Engine::PlayerPrefs::GetString(CURRENT_COHORT_SAVE_KEY, ""); },
      [](const std::string& cohort) { Engine::PlayerPrefs::SetString(CURRENT_COHORT_SAVE_KEY, cohort); });
  // Passes on cohort changes made at any time, which TellAnalyticsTheCohort would miss after its
  // single send.
  cohortProvider->OnCohortChanged.Add(
      [](const std::string& cohort) { Corva::CorvaAnalytics::SetCohort(cohort); }, this);
}

// Analytics events carry the cohort: the first progression event draws it when nothing did
// before, so a launch that plays no level (an asset check) stores nothing.
void VornTavoAdapter::TellAnalyticsTheCohort() {
  if (cohortSent_ || !cohortProvider) return;
  // Marked only once a provider exists, so a call made without one leaves the send open for a
  // later event.
  cohortSent_ = true;
  Corva::CorvaAnalytics::SetCohort(cohortProvider->GetPlayerCohort());
}

std::vector<std::string> VornTavoAdapter::GetAbTests() {
  return cohortProvider ? cohortProvider->GetAvailableCohorts() : std::vector<std::string>{};
}

std::string VornTavoAdapter::GetPlayerCohort() {
  return cohortProvider ? cohortProvider->GetPlayerCohort() : std::string();
}

void VornTavoAdapter::SetPlayerCohort(const std::string& cohortName) {
  if (cohortProvider) cohortProvider->SetCurrentCohort(cohortName);
}

bool VornTavoAdapter::IsRewardedVideoAvailable() {
  return vornAdsController && vornAdsController->RewardedVideoReady();
}

void VornTavoAdapter::ShowRewardedVideo(std::function<void(bool)> callback, std::optional<std::string>) {
  if (!vornAdsController) {
    // Answered within the call, so a caller waiting for the result is not left hanging.
    if (callback) callback(false);
    return;
  }
  vornAdsController->ShowRewardedAd(
      [callback = std::move(callback), frequencies = vornAdsFrequenciesManager](Ads::AdResult result) {
        const bool seen = result == Ads::AdResult::Finished;
        if (seen && frequencies) frequencies->AdsSeen();
        if (callback) callback(seen);
      });
}

void VornTavoAdapter::ShowInterstitial(std::function<void()> onComplete) {
  // A missing frequency manager counts as a refusal: no ad is shown and the game continues at
  // once.
  if (!vornAdsFrequenciesManager || !vornAdsFrequenciesManager->CanShowInterstitial() || !vornAdsController) {
    if (onComplete) onComplete();
    return;
  }
  vornAdsController->ShowVideoAd(
      [onComplete = std::move(onComplete), frequencies = vornAdsFrequenciesManager](Ads::AdResult) {
        if (onComplete) onComplete();
        if (frequencies) frequencies->AdsSeen();
      });
}

void VornTavoAdapter::OnGameStarted(const std::string& levelNumber) {
  TellAnalyticsTheCohort();
  Corva::CorvaAnalytics::AddProgressionEvent(Corva::ProgressionStatus::Start, levelNumber);
}

void VornTavoAdapter::OnGameFinished(bool levelComplete, float score, const std::string& levelNumber) {
  // Sent before the event below, so that event already carries the cohort.
  TellAnalyticsTheCohort();
  Corva::CorvaAnalytics::AddProgressionEvent(
      levelComplete ? Corva::ProgressionStatus::Complete : Corva::ProgressionStatus::Fail, levelNumber,
      Vorn::Toolkit::UI::ToInt32Clamped(score));
  // Wins and losses both count as finished games.
  if (vornAdsFrequenciesManager) vornAdsFrequenciesManager->UpdateNoAdsGamesNumber();
}

void VornTavoAdapter::RequestGdprApplicability(std::function<void(bool)> gdprApplicabilityCallback) {
  if (gdprApplicabilityCallback) gdprApplicabilityCallback(true);
}

void VornTavoAdapter::ShowGDPRSettings() {
  const std::string url = vornTavoDef ? vornTavoDef->privacyPolicyUrl : std::string();
  // Covers both a missing configuration and one without an address.
  if (url.empty()) {
    Engine::Log::Warning("VornTavo : no privacy-policy address in the configuration", this);
    return;
  }
  Engine::Platform::OpenURL(url);
}

void VornTavoAdapter::ShowGDPRBanner() {
  if (vornTavoDef && !vornTavoDef->consentUrl.empty()) Engine::Platform::OpenURL(vornTavoDef->consentUrl);
}

void VornTavoAdapter::ShowBanner() {
  if (vornAdsController) vornAdsController->ShowBanner();
}

void VornTavoAdapter::HideBanner() {
  if (vornAdsController) vornAdsController->HideBanner();
}

}  // namespace VORN::VornTavo
