/*
 * Runs a timed test ad on a panel and hands the viewer's choice back through the stored callback.
 * Show records the start time, Refresh derives the whole display from the clock on every update,
 * and Finish or Skip ends in Close.
 */
#include "toolkit/ads/ui_fake_video_ad.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/time.h"

namespace Vorn::Toolkit::Ads {

void UIFakeVideoAd::Show(AdCallback callback) {
  GameObject().SetActive(true);
  callback_ = std::move(callback);
  startTime_ = Engine::Time::UnscaledTime();
  // No countdown value is -1, so the Refresh below writes the text even if the last ad ended on
  // the same number.
  shownSeconds_ = -1;
  if (gaugeImage) gaugeImage->SetFillAmount(0);
  Refresh();
}

float UIFakeVideoAd::Progress() const {
  // Written as a negation so that a NaN duration also counts as finished.
  if (!(duration > 0)) return 1;
  return (Engine::Time::UnscaledTime() - startTime_) / duration;
}

void UIFakeVideoAd::Update() {
  Refresh();
}

void UIFakeVideoAd::Refresh() {
  const float t = Progress();
  if (gaugeImage) gaugeImage->SetFillAmount(t);
  if (finishButton) finishButton->SetActive(t >= 1);
  if (skipButton) skipButton->SetActive(canSkip && t < 1);
  if (countdown) {
    const float left = duration > 0 ? duration - (Engine::Time::UnscaledTime() - startTime_) : 0;
    // Rounded up: with 4.2 seconds left it shows 5, and 1 stays until the time is up.
    const int32_t seconds = left > 0 ? static_cast<int32_t>(std::ceil(left)) : 0;
    if (seconds != shownSeconds_) {
      shownSeconds_ = seconds;
      countdown->SetText(seconds > 0 ? std::to_string(seconds) : std::string());
    }
  }
}

void UIFakeVideoAd::Finish() {
  Close(AdResult::Finished);
}

void UIFakeVideoAd::Skip() {
  if (!canSkip) return;
  Close(AdResult::Skipped);
}

void UIFakeVideoAd::Close(AdResult result) {
  // Given up before the call: the callback may open this panel again for the next ad.
  AdCallback callback = std::exchange(callback_, nullptr);
  // Hidden before the callback runs; the other way round, a panel reopened by the callback would
  // be hidden again.
  GameObject().SetActive(false);
  if (callback) callback(result);
}

void FakeAdsProvider::ShowInterstitialAd(AdCallback callback) {
  if (fakeVideoAdObj) fakeVideoAdObj->Show(std::move(callback));
}

void FakeAdsProvider::ShowRewardedAd(AdCallback callback) {
  if (fakeRewardedVideoAdObj) fakeRewardedVideoAdObj->Show(std::move(callback));
}

}  // namespace Vorn::Toolkit::Ads
