#pragma once
// CorvaAdsView: where Corva Ads draws, on the root of the test ad template (assets/ui/TestAds):
// a full-screen panel for interstitials, one for rewarded videos, and the banner strip. The
// SDK finds it as CorvaAdsView::Instance(); without one in the scene every show reports an
// error, so the game goes on as it does without ads.

#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/ui/rect_transform.h"
#include "toolkit/ads/ui_fake_video_ad.h"
#include "toolkit/pooling/unique_instance.h"

namespace Corva {

class CorvaAdsView : public Vorn::Toolkit::UniqueInstance<CorvaAdsView> {
 public:
  Engine::Ref<Vorn::Toolkit::Ads::UIFakeVideoAd> interstitial;
  Engine::Ref<Vorn::Toolkit::Ads::UIFakeVideoAd> rewarded;
  Engine::Ref<Engine::RectTransform> banner;

  static void Reflect(Engine::Fields<CorvaAdsView>& f) {
    f.Field("interstitial", &CorvaAdsView::interstitial)
        .Field("rewarded", &CorvaAdsView::rewarded)
        .Field("banner", &CorvaAdsView::banner);
  }
};

}  // namespace Corva
