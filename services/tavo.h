#pragma once
// MetaTavo: the facade every caller of the services goes through.
//
//   MetaTavo::Instance()  — the services in use: those given to Use (tests), else the scene's
//                           registered facade, else immediate answers (no ad, no consent), so
//                           a scene without services never leaves a caller waiting
//   MetaTavo (component)  — forwards every call to its source, the VornTavoAdapter, and adds
//                           the game-wide analytics events: start "game" and start of the level
//                           after the adapter's, and likewise at the end with the score
//
// The first facade of a scene registers itself; a second one logs a warning and stays out.
// Scores reach analytics as 32-bit integers truncated toward zero and held to that range, so a
// huge or broken score is never undefined behaviour.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "services/i_tavo.h"
#include "services/vorn_tavo_adapter.h"

namespace VORN {

class MetaTavo : public Engine::Component, public ITavo {
 public:
  Engine::Ref<VornTavo::VornTavoAdapter> source;

  static ITavo& Instance();
  // The current scene's facade, or null.
  static MetaTavo* Registered();
  // Tests place other services in front of everything; nullptr takes them away again. The
  // caller keeps them alive while they are in use.
  static void Use(ITavo* services);
  static void LogError(const std::string& error);

  void Awake() override;

  std::vector<std::string> GetAbTests() override { return Source().GetAbTests(); }
  std::string GetPlayerCohort() override { return Source().GetPlayerCohort(); }
  void SetPlayerCohort(const std::string& cohortName) override { Source().SetPlayerCohort(cohortName); }
  bool IsRewardedVideoAvailable() override { return Source().IsRewardedVideoAvailable(); }
  void ShowRewardedVideo(std::function<void(bool)> callback,
                         std::optional<std::string> rewardedType) override {
    Source().ShowRewardedVideo(std::move(callback), std::move(rewardedType));
  }
  void ShowInterstitial(std::function<void()> onComplete) override {
    Source().ShowInterstitial(std::move(onComplete));
  }
  void OnGameStarted(const std::string& levelNumber) override;
  void OnGameFinished(bool levelComplete, float score, const std::string& levelNumber) override;
  void RequestGdprApplicability(std::function<void(bool)> answer) override {
    Source().RequestGdprApplicability(std::move(answer));
  }
  void ShowGDPRSettings() override { Source().ShowGDPRSettings(); }
  void ShowGDPRBanner() override { Source().ShowGDPRBanner(); }
  void ShowBanner() override { Source().ShowBanner(); }
  void HideBanner();
  void ShowCrossPromo() override {}
  void HideCrossPromo() override {}

  static void Reflect(Engine::Fields<MetaTavo>& f) { f.Field("source", &MetaTavo::source); }

 private:
  ITavo& Source();
};

}  // namespace VORN
