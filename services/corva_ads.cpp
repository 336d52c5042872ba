/*
 * Simulates an ad service in process: placements come from def, timers and random draws stand for
 * the network, and a panel of CorvaAdsView plays the videos. The static calls look up Instance()
 * and do nothing, or answer false, without one. Initialize only records an outcome and its due
 * time; Update delivers it later and starts a load for each placement. A filled load allows one
 * Show, and Finished then starts the next load. Banners take their own path, from LoadBanner
 * through a queue that Update empties to ShowBanner.
 */
#include "services/corva_ads.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"
#include "services/corva_ads_view.h"

namespace Corva {

namespace {

// Due times (initializeAt_, readyAt, a banner's at) are absolute seconds on this clock, so they
// can be compared with it directly.
double Now() {
  return static_cast<double>(Engine::Time::UnscaledTime());
}

bool IsValidGameId(const std::string& id) {
  // The empty test is needed because all_of is true for an empty range. "1234" passes, "12a4" does
  // not.
  return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

ShowResult FromPanel(Vorn::Toolkit::Ads::AdResult result) {
  switch (result) {
    case Vorn::Toolkit::Ads::AdResult::Finished:
      return ShowResult::Completed;
    case Vorn::Toolkit::Ads::AdResult::Skipped:
      return ShowResult::Skipped;
    default:
      return ShowResult::Failed;
  }
}

}  // namespace

const char* ToString(InitializationError error) {
  switch (error) {
    case InitializationError::INTERNAL_ERROR:
      return "INTERNAL_ERROR";
    case InitializationError::INVALID_ARGUMENT:
      return "INVALID_ARGUMENT";
    case InitializationError::AD_BLOCKER_DETECTED:
      return "AD_BLOCKER_DETECTED";
    default:
      return "UNKNOWN";
  }
}

// The first entry wins if an id occurs twice. The result points into placements, so it must not
// outlive a change to that list; an unknown id gives null.
const PlacementDef* CorvaAdsDef::Placement(const std::string& id) const {
  for (const PlacementDef& p : placements)
    if (p.id == id) return &p;
  return nullptr;
}

bool CorvaAds::IsSupported() {
  const CorvaAds* sdk = Instance();
  return sdk && sdk->def && sdk->def->supported;
}

void CorvaAds::Initialize(const std::string& gameId, bool testMode, bool /*enablePerPlacementLoad*/,
                          IInitializationListener* listener) {
  // The listener hears nothing in this case, neither success nor failure.
  if (!IsSupported()) return;
  Instance()->DoInitialize(gameId, testMode, listener);
}

void CorvaAds::DoInitialize(const std::string& gameId, bool testMode, IInitializationListener* listener) {
  // Covers a pending start as well as a finished one. After a failure both flags are false, so a
  // new attempt is accepted.
  if (initializing_ || initialized_) {
    Engine::Log::Warning("Corva Ads : already initialized", this);
    return;
  }
  initializing_ = true;
  testMode_ = testMode;
  initializeAt_ = Now() + static_cast<double>(def->initializationDelay);
  initListener_ = listener;
  // Update calls the listener only while this owner tests true, so a listener that is not an
  // Engine::Object is never told the outcome.
  initListenerOwner_ = dynamic_cast<Engine::Object*>(listener);
  // Failure is assumed until both checks pass. The configured refusal is tested first and so hides
  // a bad game ID.
  initFails_ = true;
  if (def->failInitialization) {
    initError_ = def->initializationError;
    initMessage_ = "initialization refused by the configuration";
  } else if (!IsValidGameId(gameId)) {
    initError_ = InitializationError::INVALID_ARGUMENT;
    initMessage_ = "Game ID '" + gameId + "' is not a valid game ID";
  } else {
    initFails_ = false;
  }
}

bool CorvaAds::IsInitialized() {
  const CorvaAds* sdk = Instance();
  return sdk && sdk->initialized_;
}

bool CorvaAds::IsReady(const std::string& placementId) {
  CorvaAds* sdk = Instance();
  if (!sdk || !sdk->initialized_) return false;
  const Load* load = sdk->FindLoad(placementId);
  return load && load->ready;
}

void CorvaAds::Show(const std::string& placementId) {
  if (CorvaAds* sdk = Instance()) sdk->DoShow(placementId);
}

// A null listener is ignored. One added twice is called twice, and RemoveListener takes out both
// entries.
void CorvaAds::AddListener(std::shared_ptr<IShowListener> listener) {
  if (CorvaAds* sdk = Instance(); sdk && listener) sdk->listeners_.push_back(std::move(listener));
}

void CorvaAds::RemoveListener(const IShowListener* listener) {
  if (CorvaAds* sdk = Instance()) {
    auto& list = sdk->listeners_;
    list.erase(
        std::remove_if(list.begin(), list.end(), [listener](const auto& l) { return l.get() == listener; }),
        list.end());
  }
}

// Read only by ShowBanner, so a banner already on screen stays where it is until it is shown
// again.
void CorvaAds::SetBannerPosition(BannerPosition position) {
  if (CorvaAds* sdk = Instance()) sdk->bannerPosition_ = position;
}

void CorvaAds::LoadBanner(const std::string& placementId, BannerLoadOptions options) {
  CorvaAds* sdk = Instance();
  if (!sdk) return;
  // An unknown placement is queued with no delay instead of being refused here, so its error also
  // arrives through errorCallback from Update.
  const PlacementDef* p = sdk->def ? sdk->def->Placement(placementId) : nullptr;
  const double delay = p ? static_cast<double>(p->loadDelay) : 0.0;
  sdk->bannerLoads_.push_back(BannerLoad{placementId, Now() + delay, std::move(options)});
}

void CorvaAds::ShowBanner(const std::string& placementId) {
  CorvaAds* sdk = Instance();
  if (!sdk) return;
  if (sdk->loadedBanner_ != placementId) {
    Engine::Log::Warning("Corva Ads : banner " + placementId + " is not loaded", sdk);
    return;
  }
  CorvaAdsView* view = CorvaAdsView::Instance();
  if (!view || !view->banner) {
    Engine::Log::Warning("Corva Ads : no view to show the banner in", sdk);
    return;
  }
  Engine::RectTransform& rect = *view->banner;
  // Anchors and pivot share this value, which puts the banner's own edge on the parent's edge: 1
  // is the top, 0 the bottom.
  const float y = sdk->bannerPosition_ == BannerPosition::TOP_CENTER ? 1.0f : 0.0f;
  rect.SetAnchorMin({0.5f, y});
  rect.SetAnchorMax({0.5f, y});
  rect.SetPivot({0.5f, y});
  rect.SetAnchoredPosition({0, 0});
  rect.GameObject().SetActive(true);
  sdk->bannerShown_ = true;
}

void CorvaAds::HideBanner(bool destroy) {
  CorvaAds* sdk = Instance();
  if (!sdk) return;
  if (CorvaAdsView* view = CorvaAdsView::Instance(); view && view->banner)
    view->banner->GameObject().SetActive(false);
  sdk->bannerShown_ = false;
  // Without destroy the banner counts as loaded and ShowBanner can bring it back; with it,
  // LoadBanner has to come first.
  if (destroy) sdk->loadedBanner_.clear();
}

CorvaAds::Load* CorvaAds::FindLoad(const std::string& placementId) {
  for (Load& load : loads_)
    if (load.id == placementId) return &load;
  return nullptr;
}

// Reuses the placement's entry, so loads_ holds at most one per id, and drops any earlier
// readiness.
void CorvaAds::StartLoad(const std::string& placementId, double now) {
  const PlacementDef* p = def ? def->Placement(placementId) : nullptr;
  if (!p) return;
  Load* load = FindLoad(placementId);
  if (!load) {
    loads_.push_back(Load{placementId});
    load = &loads_.back();
  }
  load->ready = false;
  // Infinity keeps a placement with no fill from ever falling due, so Update makes no draw for it.
  load->readyAt =
      p->fillRate > 0 ? now + static_cast<double>(p->loadDelay) : std::numeric_limits<double>::infinity();
}

void CorvaAds::ReportError(const std::string& placementId, const std::string& message) {
  for (const auto& listener : ListenersNow()) listener->OnAdsDidError(placementId, message);
}

void CorvaAds::DoShow(const std::string& placementId) {
  const PlacementDef* p = def ? def->Placement(placementId) : nullptr;
  if (!initialized_) return ReportError(placementId, "Corva Ads is not initialized");
  if (!p) return ReportError(placementId, "Placement " + placementId + " does not exist");
  if (!showing_.empty()) return ReportError(placementId, "An ad is already showing (" + showing_ + ")");
  Load* load = FindLoad(placementId);
  if (!load || !load->ready) return ReportError(placementId, "Placement " + placementId + " is not ready");
  // One fill pays for one show, so it is used up before the outcome is known.
  load->ready = false;
  switch (p->report) {
    case ReportMode::Never:
      return;  // lost: nothing is drawn, nothing is ever reported, and the placement stays empty
    case ReportMode::Error:
      StartLoad(placementId, Now());
      return ReportError(placementId, "The ad of placement " + placementId + " could not be played");
    case ReportMode::Normal:
      break;
  }
  CorvaAdsView* view = CorvaAdsView::Instance();
  Vorn::Toolkit::Ads::UIFakeVideoAd* panel = nullptr;
  if (view) panel = p->kind == PlacementKind::Rewarded ? view->rewarded.Get() : view->interstitial.Get();
  if (!panel) {
    StartLoad(placementId, Now());
    return ReportError(placementId, "No view to show the ad of placement " + placementId + " in");
  }
  // Set before the listeners run: a Show called from OnAdsDidStart is then refused as already
  // showing.
  showing_ = placementId;
  for (const auto& listener : ListenersNow()) listener->OnAdsDidStart(placementId);
  panel->duration = p->duration;
  panel->canSkip = p->skippable;
  // The panel answers later, so the lambda holds a Ref that it tests and its own copy of the id,
  // not this call's reference.
  panel->Show([sdk = Engine::Ref<CorvaAds>(this), placementId](Vorn::Toolkit::Ads::AdResult result) {
    if (CorvaAds* self = sdk.Get()) self->Finished(placementId, FromPanel(result));
  });
}

void CorvaAds::Finished(const std::string& placementId, ShowResult result) {
  // Clearing the name and reloading come before the listeners, so one that shows another ready
  // placement from OnAdsDidFinish is not refused.
  showing_.clear();
  StartLoad(placementId, Now());
  for (const auto& listener : ListenersNow()) listener->OnAdsDidFinish(placementId, result);
}

// The order matters: initialization comes first, so a placement with zero loadDelay can fill, and
// a due banner can pass its check, in the same frame.
void CorvaAds::Update() {
  if (!def) return;
  const double now = Now();
  if (initializing_ && now >= initializeAt_) {
    initializing_ = false;
    IInitializationListener* listener = initListenerOwner_ ? initListener_ : nullptr;
    if (initFails_) {
      if (listener) listener->OnInitializationFailed(initError_, initMessage_);
    } else {
      initialized_ = true;
      for (const PlacementDef& p : def->placements) StartLoad(p.id, now);
      if (listener) listener->OnInitializationComplete();
    }
  }
  for (std::size_t i = 0; i < loads_.size(); ++i) {
    if (loads_[i].ready || now < loads_[i].readyAt) continue;
    const PlacementDef* p = def->Placement(loads_[i].id);
    if (!p) continue;
    // With a fillRate of 0.25, a draw of 0.1 fills the placement and 0.6 does not.
    if (random_.NextDouble() < static_cast<double>(p->fillRate)) {
      // Marked before the listeners are told, so OnAdsReady may call Show at once.
      loads_[i].ready = true;
      const std::string id = loads_[i].id;
      for (const auto& listener : ListenersNow()) listener->OnAdsReady(id);
    } else {
      // A miss is retried after loadDelay but no sooner than 0.1 s, so a zero delay does not draw
      // every frame.
      loads_[i].readyAt = now + std::max(static_cast<double>(p->loadDelay), 0.1);
    }
  }
  if (!bannerLoads_.empty()) {
    // Due loads are moved out before any callback runs, because a callback may call LoadBanner and
    // grow bannerLoads_ during the walk. Such a new request waits for the next Update.
    std::vector<BannerLoad> due;
    for (auto it = bannerLoads_.begin(); it != bannerLoads_.end();) {
      if (now >= it->at) {
        due.push_back(std::move(*it));
        it = bannerLoads_.erase(it);
      } else {
        ++it;
      }
    }
    for (BannerLoad& load : due) {
      const PlacementDef* p = def->Placement(load.id);
      std::string error;
      // Checked when the load falls due, not when requested, so LoadBanner may be called before
      // initialization completes.
      if (!initialized_) {
        error = "Corva Ads is not initialized";
      } else if (!p || p->kind != PlacementKind::Banner) {
        error = "Placement " + load.id + " is not a banner";
      } else if (!(p->fillRate > 0)) {
        // Banners make no random draw: a fillRate of 0.01 loads just as surely as 1.
        error = "No fill for placement " + load.id;
      }
      if (error.empty()) {
        // Stored before loadCallback so that the callback can call ShowBanner. Only one id is
        // kept; a later banner replaces it.
        loadedBanner_ = load.id;
        if (load.options.loadCallback) load.options.loadCallback();
      } else if (load.options.errorCallback) {
        load.options.errorCallback(error);
      }
    }
  }
}

}  // namespace Corva
