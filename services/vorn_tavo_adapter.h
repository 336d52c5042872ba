#pragma once
// VornTavoAdapter: the services behind the facade, and the policy between the game and them.
//
//   interstitials  — only when the frequency cap allows; every attempt that passed the cap
//                    starts it over, and the game always goes on through onComplete
//   rewarded video — true only for a video watched to the end, which also starts the cap over
//   cohorts        — drawn once by the cohort provider, kept in the preference store under
//                    CURRENT_COHORT_SAVE_KEY; the cohort also travels with every analytics
//                    event, so the first level played draws it if nothing asked before
//   consent        — privacy consent always applies; the settings button opens the
//                    configuration's privacy-policy address, ShowGDPRBanner its consent page
//                    (when one is set), through the platform's http(s)-only opener
//   analytics      — one progression event per start and end (the facade adds its own)

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "services/i_tavo.h"
#include "services/vorn_ads.h"
#include "services/vorn_ads_frequencies_manager.h"
#include "services/vorn_tavo_def.h"
#include "toolkit/abtests/ab_cohorts.h"

namespace VORN::VornTavo {

class VornTavoAdapter : public Engine::Component, public ITavo {
 public:
  static inline const std::string CURRENT_COHORT_SAVE_KEY = "VornTavoAdapter_Current_Cohort";

  Engine::Ref<Vorn::Toolkit::ABTests::ToolkitABCohortProvider> cohortProvider;
  Engine::Ref<Ads::VornAdsController> vornAdsController;
  Engine::Ref<Ads::VornAdsFrequenciesManager> vornAdsFrequenciesManager;
  Engine::Ref<Ads::VornTavoDef> vornTavoDef;

  void Awake() override;

  std::vector<std::string> GetAbTests() override;
  std::string GetPlayerCohort() override;
  void SetPlayerCohort(const std::string& cohortName) override;
  bool IsRewardedVideoAvailable() override;
  void ShowRewardedVideo(std::function<void(bool)> callback,
                         std::optional<std::string> rewardedType) override;
  void ShowInterstitial(std::function<void()> onComplete) override;
  void OnGameStarted(const std::string& levelNumber) override;
  void OnGameFinished(bool levelComplete, float score, const std::string& levelNumber) override;
  void RequestGdprApplicability(std::function<void(bool)> gdprApplicabilityCallback) override;
  void ShowGDPRSettings() override;
  void ShowGDPRBanner() override;
  void ShowBanner() override;
  void HideBanner();
  void ShowCrossPromo() override {}
  void HideCrossPromo() override {}

  static void Reflect(Engine::Fields<VornTavoAdapter>& f) {
    f.Field("cohortProvider", &VornTavoAdapter::cohortProvider)
        .Field("vornAdsController", &VornTavoAdapter::vornAdsController)
        .Field("vornAdsFrequenciesManager", &VornTavoAdapter::vornAdsFrequenciesManager)
        .Field("vornTavoDef", &VornTavoAdapter::vornTavoDef);
  }

 private:
  void TellAnalyticsTheCohort();

  bool cohortSent_ = false;
};

}  // namespace VORN::VornTavo
