#pragma once
// VornAdsFrequenciesManager: the interstitial cap.
//
//   CanShowInterstitial()   — enough finished games since the last ad (maxNoAdsGames), and/or
//                             enough game seconds since it (minDelayBetweenAds); whether either
//                             alone is enough is the configuration's eitherFrequencyAllows
//   UpdateNoAdsGamesNumber  — one more finished game
//   AdsSeen                 — starts the cap over: an interstitial attempt that passed it, or a
//                             rewarded video watched to the end
//
// The clock starts with the manager, so "since the last ad" counts from launch at first:
// nothing at launch. Game time is scaled: a paused game does not bring the next ad closer.

#include <cstdint>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "services/vorn_tavo_def.h"

namespace VORN::VornTavo::Ads {

class VornAdsFrequenciesManager : public Engine::Component {
 public:
  Engine::Ref<VornTavoDef> vornTavoDef;
  int32_t currentNoAdsGames = 0;
  float timeSinceLastAd = 0;  // the game time of the last ad: a time stamp, not a duration

  void Start() override;
  bool CanShowInterstitial() const;
  void UpdateNoAdsGamesNumber();
  void AdsSeen();

  static void Reflect(Engine::Fields<VornAdsFrequenciesManager>& f) {
    f.Field("vornTavoDef", &VornAdsFrequenciesManager::vornTavoDef);
  }
};

}  // namespace VORN::VornTavo::Ads
