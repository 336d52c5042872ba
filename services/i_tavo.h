#pragma once
// ITavo: what the game asks of its ads, consent, cohort and analytics services, in one place.
//
//   ShowInterstitial(onComplete)       — runs onComplete exactly once, after the ad or at once
//   ShowRewardedVideo(callback, type)  — callback(true) only for a video watched to the end
//   RequestGdprApplicability(answer)   — calls answer once with whether privacy consent applies
//   OnGameStarted / OnGameFinished     — level progression for analytics
//   ShowBanner / ShowGDPRSettings ...  — need no answer
//
// Answers may come before the call returns, or frames later; always on the main thread.
// ImmediateTavo answers everything at once with no ad and no consent: the services of a scene
// that has none, and the base of tests' own services.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace VORN {

class ITavo {
 public:
  virtual ~ITavo() = default;

  virtual std::vector<std::string> GetAbTests() = 0;
  virtual std::string GetPlayerCohort() = 0;
  virtual void SetPlayerCohort(const std::string& cohortName) = 0;
  virtual bool IsRewardedVideoAvailable() = 0;
  virtual void ShowRewardedVideo(std::function<void(bool)> callback,
                                 std::optional<std::string> rewardedType) = 0;
  virtual void ShowInterstitial(std::function<void()> onComplete) = 0;
  virtual void OnGameStarted(const std::string& levelNumber) = 0;
  virtual void OnGameFinished(bool levelComplete, float score, const std::string& levelNumber) = 0;
  virtual void RequestGdprApplicability(std::function<void(bool)> gdprApplicabilityCallback) = 0;
  virtual void ShowGDPRSettings() = 0;
  virtual void ShowGDPRBanner() = 0;
  virtual void ShowBanner() = 0;
  virtual void ShowCrossPromo() = 0;
  virtual void HideCrossPromo() = 0;
};

class ImmediateTavo : public ITavo {
 public:
  std::vector<std::string> GetAbTests() override { return {}; }
  std::string GetPlayerCohort() override { return cohort_; }
  void SetPlayerCohort(const std::string& cohortName) override { cohort_ = cohortName; }
  bool IsRewardedVideoAvailable() override { return false; }
  void ShowRewardedVideo(std::function<void(bool)> callback, std::optional<std::string>) override {
    if (callback) callback(false);
  }
  void ShowInterstitial(std::function<void()> onComplete) override {
    if (onComplete) onComplete();
  }
  void OnGameStarted(const std::string&) override {}
  void OnGameFinished(bool, float, const std::string&) override {}
  void RequestGdprApplicability(std::function<void(bool)> answer) override {
    if (answer) answer(false);
  }
  void ShowGDPRSettings() override {}
  void ShowGDPRBanner() override {}
  void ShowBanner() override {}
  void ShowCrossPromo() override {}
  void HideCrossPromo() override {}

 private:
  std::string cohort_;
};

}  // namespace VORN
