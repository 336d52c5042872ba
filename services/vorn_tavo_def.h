#pragma once
// VornTavoDef: the service configuration (assets/services/VornTavo.json).
//
//   androidConf / iosConf   — game id and placement ids per store. iOS builds read iosConf;
//                             every other platform, the desktop game and the web build
//                             included, reads androidConf
//   testMode, enablePerPlacementLoad — handed to the ads SDK's initialization
//   maxNoAdsGames, minDelayBetweenAds — the interstitial cap: finished games since the last
//                             ad, and game seconds since it (or since launch)
//   eitherFrequencyAllows   — true: either condition alone lets an interstitial through;
//                             false: both must hold, which is what players of the genre accept
//                             (the shipped asset: the third finished level at the earliest, at
//                             least a minute apart, and a watched rewarded video starts over)
//   showTimeout             — real seconds after which a show the SDK never reported on counts
//                             as Failed, so retry and continue never wait forever
//   privacyPolicyUrl        — opened by the privacy-consent settings button
//   consentUrl              — the consent form's page, opened by ShowGDPRBanner when set

#include <cstdint>
#include <string>

#include "engine/asset.h"
#include "engine/platform.h"
#include "engine/reflect.h"

namespace VORN::VornTavo::Ads {

struct VornTavoPlatformConf {
  std::string rewardedPlacementId = "rewardedVideo";
  std::string simplePlacementId = "video";
  std::string bannerPlacementId = "banner";
  std::string gameId;

  static void Reflect(Engine::Fields<VornTavoPlatformConf>& f) {
    f.Field("rewardedPlacementId", &VornTavoPlatformConf::rewardedPlacementId)
        .Field("simplePlacementId", &VornTavoPlatformConf::simplePlacementId)
        .Field("bannerPlacementId", &VornTavoPlatformConf::bannerPlacementId)
        .Field("gameId", &VornTavoPlatformConf::gameId);
  }
};

class VornTavoDef : public Engine::Asset {
 public:
  VornTavoPlatformConf androidConf;
  VornTavoPlatformConf iosConf;
  bool testMode = false;
  bool enablePerPlacementLoad = false;
  int32_t maxNoAdsGames = 0;
  float minDelayBetweenAds = 0;
  bool eitherFrequencyAllows = true;
  float showTimeout = 60;
  std::string privacyPolicyUrl;
  std::string consentUrl;

  // The configuration of the platform the game runs on.
  const VornTavoPlatformConf& PlatformConf() const {
    return Engine::Platform::CurrentPlatform() == Engine::Platform::RuntimePlatform::IPhonePlayer
               ? iosConf
               : androidConf;
  }

  static void Reflect(Engine::Fields<VornTavoDef>& f) {
    f.Field("androidConf", &VornTavoDef::androidConf)
        .Field("iosConf", &VornTavoDef::iosConf)
        .Field("testMode", &VornTavoDef::testMode)
        .Field("enablePerPlacementLoad", &VornTavoDef::enablePerPlacementLoad)
        .Field("maxNoAdsGames", &VornTavoDef::maxNoAdsGames)
        .Field("minDelayBetweenAds", &VornTavoDef::minDelayBetweenAds)
        .Field("eitherFrequencyAllows", &VornTavoDef::eitherFrequencyAllows)
        .Field("showTimeout", &VornTavoDef::showTimeout)
        .Field("privacyPolicyUrl", &VornTavoDef::privacyPolicyUrl)
        .Field("consentUrl", &VornTavoDef::consentUrl);
  }
};

}  // namespace VORN::VornTavo::Ads
