#pragma once
// Corva Ads: the ads SDK of our own that the service layer talks to, on every platform.
//
//   CorvaAdsDef  — the configuration asset: whether ads are supported, how long initialization
//                  takes and whether it fails, and per placement its kind, load delay, fill
//                  rate, duration, whether it may be skipped, and how it reports a show
//   CorvaAds     — the SDK, one per scene (a component, reached as CorvaAds::Instance()):
//                    IsSupported, Initialize(gameId, testMode, perPlacementLoad, listener)
//                    IsReady(placement), Show(placement), Add/RemoveListener
//                    SetBannerPosition, LoadBanner(placement, options), ShowBanner, HideBanner
//
// Everything the SDK reports arrives on the main thread, from its per-frame hook, never inside
// the call that asked: initialization completes initializationDelay seconds (real time) after
// Initialize, a placement is ready loadDelay seconds after initialization or after its last
// show, when its fill draw succeeds (otherwise it draws again after another loadDelay), a
// banner is loaded loadDelay seconds after LoadBanner. A game id that is empty or not made of
// digits is a bad configuration: initialization fails with INVALID_ARGUMENT.
//
// A show plays on the test ad panels of the scene's CorvaAdsView (drawn by the UI layer). A
// placement's report mode lets tests break it: "Error" reports a show error, "Never" shows
// nothing and never reports, as an SDK that loses a request would. Only one ad plays at a time;
// a show asked for meanwhile reports an error for its own placement.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/asset.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/reflect.h"
#include "toolkit/pooling/unique_instance.h"

namespace Corva {

enum class PlacementKind : int32_t { Interstitial = 0, Rewarded = 1, Banner = 2 };
enum class ReportMode : int32_t { Normal = 0, Error = 1, Never = 2 };
enum class ShowResult : int32_t { Failed = 0, Skipped = 1, Completed = 2 };
enum class InitializationError : int32_t {
  UNKNOWN = 0,
  INTERNAL_ERROR = 1,
  INVALID_ARGUMENT = 2,
  AD_BLOCKER_DETECTED = 3
};
enum class BannerPosition : int32_t { TOP_CENTER = 0, BOTTOM_CENTER = 1 };

const char* ToString(InitializationError error);

}  // namespace Corva

namespace Engine {
template <>
struct EnumNames<Corva::PlacementKind> {
  static std::vector<std::pair<std::string_view, Corva::PlacementKind>> Names() {
    return {{"Interstitial", Corva::PlacementKind::Interstitial},
            {"Rewarded", Corva::PlacementKind::Rewarded},
            {"Banner", Corva::PlacementKind::Banner}};
  }
};
template <>
struct EnumNames<Corva::ReportMode> {
  static std::vector<std::pair<std::string_view, Corva::ReportMode>> Names() {
    return {{"Normal", Corva::ReportMode::Normal},
            {"Error", Corva::ReportMode::Error},
            {"Never", Corva::ReportMode::Never}};
  }
};
template <>
struct EnumNames<Corva::InitializationError> {
  static std::vector<std::pair<std::string_view, Corva::InitializationError>> Names() {
    return {{"UNKNOWN", Corva::InitializationError::UNKNOWN},
            {"INTERNAL_ERROR", Corva::InitializationError::INTERNAL_ERROR},
            {"INVALID_ARGUMENT", Corva::InitializationError::INVALID_ARGUMENT},
            {"AD_BLOCKER_DETECTED", Corva::InitializationError::AD_BLOCKER_DETECTED}};
  }
};
}  // namespace Engine

namespace Corva {

struct PlacementDef {
  std::string id;
  PlacementKind kind = PlacementKind::Interstitial;
  float loadDelay = 1;
  float fillRate = 1;  // chance that a load finds an ad
  float duration = 5;  // seconds of the ad
  bool skippable = true;
  ReportMode report = ReportMode::Normal;

  static void Reflect(Engine::Fields<PlacementDef>& f) {
    f.Field("id", &PlacementDef::id)
        .Field("kind", &PlacementDef::kind)
        .Field("loadDelay", &PlacementDef::loadDelay)
        .Field("fillRate", &PlacementDef::fillRate)
        .Field("duration", &PlacementDef::duration)
        .Field("skippable", &PlacementDef::skippable)
        .Field("report", &PlacementDef::report);
  }
};

class CorvaAdsDef : public Engine::Asset {
 public:
  bool supported = true;
  float initializationDelay = 1;
  // Set: initialization fails with this error, whatever the game id.
  bool failInitialization = false;
  InitializationError initializationError = InitializationError::INTERNAL_ERROR;
  std::vector<PlacementDef> placements;

  const PlacementDef* Placement(const std::string& id) const;

  static void Reflect(Engine::Fields<CorvaAdsDef>& f) {
    f.Field("supported", &CorvaAdsDef::supported)
        .Field("initializationDelay", &CorvaAdsDef::initializationDelay)
        .Field("failInitialization", &CorvaAdsDef::failInitialization)
        .Field("initializationError", &CorvaAdsDef::initializationError)
        .Field("placements", &CorvaAdsDef::placements);
  }
};

class IInitializationListener {
 public:
  virtual ~IInitializationListener() = default;
  virtual void OnInitializationComplete() = 0;
  virtual void OnInitializationFailed(InitializationError error, const std::string& message) = 0;
};

class IShowListener {
 public:
  virtual ~IShowListener() = default;
  virtual void OnAdsReady(const std::string& /*placementId*/) {}
  virtual void OnAdsDidStart(const std::string& /*placementId*/) {}
  virtual void OnAdsDidError(const std::string& placementId, const std::string& message) = 0;
  virtual void OnAdsDidFinish(const std::string& placementId, ShowResult result) = 0;
};

struct BannerLoadOptions {
  std::function<void()> loadCallback;
  std::function<void(const std::string& message)> errorCallback;
};

class CorvaAds : public Vorn::Toolkit::UniqueInstance<CorvaAds> {
 public:
  Engine::Ref<CorvaAdsDef> def;

  // The SDK of the current scene, or false / nothing when there is none.
  static bool IsSupported();
  // The listener is a component (the provider); it is not called once destroyed.
  static void Initialize(const std::string& gameId, bool testMode, bool enablePerPlacementLoad,
                         IInitializationListener* listener);
  static bool IsInitialized();
  static bool IsReady(const std::string& placementId);
  static void Show(const std::string& placementId);
  static void AddListener(std::shared_ptr<IShowListener> listener);
  static void RemoveListener(const IShowListener* listener);
  static void SetBannerPosition(BannerPosition position);
  static void LoadBanner(const std::string& placementId, BannerLoadOptions options);
  static void ShowBanner(const std::string& placementId);
  static void HideBanner(bool destroy);

  void Update() override;

  // What tests look at.
  bool Initialized() const { return initialized_; }
  bool TestMode() const { return testMode_; }
  bool BannerShown() const { return bannerShown_; }
  BannerPosition BannerPlace() const { return bannerPosition_; }
  const std::string& Showing() const { return showing_; }
  std::size_t ListenerCount() const { return listeners_.size(); }
  void SetRandom(Engine::SeededRandom generator) { random_ = generator; }

  static void Reflect(Engine::Fields<CorvaAds>& f) { f.Field("def", &CorvaAds::def); }

 private:
  struct Load {
    std::string id;
    double readyAt = 0;
    bool ready = false;
  };
  struct BannerLoad {
    std::string id;
    double at = 0;
    BannerLoadOptions options;
  };

  void DoInitialize(const std::string& gameId, bool testMode, IInitializationListener* listener);
  void DoShow(const std::string& placementId);
  void StartLoad(const std::string& placementId, double now);
  Load* FindLoad(const std::string& placementId);
  void Finished(const std::string& placementId, ShowResult result);
  void ReportError(const std::string& placementId, const std::string& message);
  std::vector<std::shared_ptr<IShowListener>> ListenersNow() const { return listeners_; }

  bool initializing_ = false;
  bool initialized_ = false;
  bool testMode_ = false;
  double initializeAt_ = 0;
  bool initFails_ = false;
  InitializationError initError_ = InitializationError::UNKNOWN;
  std::string initMessage_;
  IInitializationListener* initListener_ = nullptr;
  Engine::Ref<Engine::Object> initListenerOwner_;

  std::vector<Load> loads_;
  std::vector<BannerLoad> bannerLoads_;
  std::vector<std::shared_ptr<IShowListener>> listeners_;
  std::string showing_;
  std::string loadedBanner_;
  bool bannerShown_ = false;
  BannerPosition bannerPosition_ = BannerPosition::BOTTOM_CENTER;
  Engine::SeededRandom random_ = Engine::SeededRandom::FromTime();
};

}  // namespace Corva
