#pragma once
// AdsController: the toolkit's ads front over one provider (designer setting).
//
//   ShowVideoAd / ShowRewardedAd — shows through the provider when it is ready; otherwise the
//                                  callback gets Failed before the call returns
//   RewardedVideoReady / BannerReady — the provider's answer, false without one
//   ShowBanner / HideBanner      — through the provider; a banner not ready is not shown
//
// Each operation logs its name first, so a tester's log reads as the list of what was asked.

#include "engine/object.h"
#include "engine/reflect.h"
#include "toolkit/ads/ads_provider.h"

namespace Vorn::Toolkit::Ads {

class AdsController : public Engine::Component {
 public:
  Engine::Ref<IAdsProvider> provider;

  void ShowVideoAd(AdCallback callback);
  void ShowRewardedAd(AdCallback callback);
  bool RewardedVideoReady();
  bool BannerReady();
  void ShowBanner();
  void HideBanner();

  static void Reflect(Engine::Fields<AdsController>& f) { f.Field("provider", &AdsController::provider); }
};

}  // namespace Vorn::Toolkit::Ads
