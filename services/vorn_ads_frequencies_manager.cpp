/*
 * Limits how often interstitials appear, using the games played and the game time passed since the
 * last ad or since Start.
 */
#include "services/vorn_ads_frequencies_manager.h"

#include <limits>

#include "engine/time.h"

namespace VORN::VornTavo::Ads {

void VornAdsFrequenciesManager::Start() {
  currentNoAdsGames = 0;
  timeSinceLastAd = Engine::Time::GameTime();
}

bool VornAdsFrequenciesManager::CanShowInterstitial() const {
  if (!vornTavoDef) return false;
  const bool enoughGames = currentNoAdsGames >= vornTavoDef->maxNoAdsGames;
  // With an ad at 100 and a minimum delay of 30, this holds from 130 on.
  const bool enoughTime = Engine::Time::GameTime() >= timeSinceLastAd + vornTavoDef->minDelayBetweenAds;
  return vornTavoDef->eitherFrequencyAllows ? enoughGames || enoughTime : enoughGames && enoughTime;
}

void VornAdsFrequenciesManager::UpdateNoAdsGamesNumber() {
  // Stops at the maximum, since signed overflow is undefined.
  if (currentNoAdsGames < std::numeric_limits<int32_t>::max()) ++currentNoAdsGames;
}

void VornAdsFrequenciesManager::AdsSeen() {
  currentNoAdsGames = 0;
  timeSinceLastAd = Engine::Time::GameTime();
}

}  // namespace VORN::VornTavo::Ads
