/*
 * Binds the toolkit's classes to the names under which the engine's type registry knows them, in
 * one straight run of calls with no branches and no result to check. Each registration pairs a C++
 * type, given as the template argument, with a string, through Component or DataAsset according to
 * the kind of class. The function keeps no state of its own: its effect lands in the registry,
 * apart from the one call into VersionUtils. A new toolkit type needs its header included above
 * and its own line in the function.
 */
#include "toolkit/register_types.h"

#include "engine/registry.h"
#include "toolkit/abtests/ab_cohorts.h"
#include "toolkit/abtests/ab_features.h"
#include "toolkit/ads/ads_controller.h"
#include "toolkit/ads/ads_provider.h"
#include "toolkit/ads/ui_fake_video_ad.h"
#include "toolkit/fx/audio_manager.h"
#include "toolkit/fx/combo_pitch.h"
#include "toolkit/fx/fx.h"
#include "toolkit/fx/fx_cam_animator.h"
#include "toolkit/fx/sfx_instance.h"
#include "toolkit/localization/locale_def.h"
#include "toolkit/localization/locales_list.h"
#include "toolkit/localization/localization_manager.h"
#include "toolkit/localization/localized_text.h"
#include "toolkit/localization/text_wrapper.h"
#include "toolkit/pooling/delayed_destroy.h"
#include "toolkit/pooling/pooled_object.h"
#include "toolkit/pooling/pools_manager.h"
#include "toolkit/pooling/prefab_spawner.h"
#include "toolkit/ui/fps_counter.h"
#include "toolkit/ui/pause_controller.h"
#include "toolkit/ui/rating_manager.h"
#include "toolkit/ui/scene_helpers.h"
#include "toolkit/ui/screen_autorotation.h"
#include "toolkit/ui/ui_best_score_panel.h"
#include "toolkit/ui/ui_debug_toggle.h"
#include "toolkit/ui/ui_hold_button.h"
#include "toolkit/ui/ui_incrementable_counter.h"
#include "toolkit/ui/ui_incrementable_gauge.h"
#include "toolkit/ui/ui_menu_base.h"
#include "toolkit/ui/ui_menus_controller.h"
#include "toolkit/ui/ui_move_to_target.h"
#include "toolkit/ui/ui_widgets.h"
#include "toolkit/ui/version_data.h"

namespace Vorn::Toolkit {

// The strings are written by hand and not derived from the types. Renaming a class therefore
// leaves its asset name alone, while editing a string changes the name that designer data has to
// use. Namespaces are left out: UI::UIMenusController becomes "UIMenusController", so a class of
// the same name in another namespace would need a different string to stay distinct.
void RegisterTypes() {
  Engine::TypeRegistry::Component<PooledObject>("PooledObject");
  Engine::TypeRegistry::Component<PoolsManager>("PoolsManager");
  Engine::TypeRegistry::Component<PrefabSpawner>("PrefabSpawner");
  Engine::TypeRegistry::Component<DelayedDestroy>("DelayedDestroy");
  // The locale definitions and their list are data, so they go through DataAsset; the manager and
  // the text that follow are attached to game objects and go through Component.
  Engine::TypeRegistry::DataAsset<Localization::LocaleDef>("LocaleDef");
  Engine::TypeRegistry::DataAsset<Localization::LocalesList>("LocalesList");
  Engine::TypeRegistry::Component<Localization::LocalizationManager>("LocalizationManager");
  Engine::TypeRegistry::Component<Localization::LocalizedText>("LocalizedText");
  Engine::TypeRegistry::Component<UI::TextWrapper>("TextWrapper");
  Engine::TypeRegistry::Component<SFXInstance>("SFXInstance");
  Engine::TypeRegistry::Component<AudioManager>("AudioManager");
  Engine::TypeRegistry::Component<FX>("FX");
  Engine::TypeRegistry::Component<ComboPitch>("ComboPitch");
  Engine::TypeRegistry::Component<FXCamAnimator>("FXCamAnimator");
  // Menu framework.
  Engine::TypeRegistry::Component<UI::UIMenuBase>("UIMenuBase");
  Engine::TypeRegistry::Component<UI::UIMenusController>("UIMenusController");
  Engine::TypeRegistry::Component<UI::UIIncrementableCounter>("UIIncrementableCounter");
  Engine::TypeRegistry::Component<UI::UIIncrementableGauge>("UIIncrementableGauge");
  Engine::TypeRegistry::Component<UI::UIMoveToTarget>("UIMoveToTarget");
  Engine::TypeRegistry::Component<UI::UIBestScorePanel>("UIBestScorePanel");
  // Testers' panel.
  Engine::TypeRegistry::Component<UI::UIHoldButton>("UIHoldButton");
  Engine::TypeRegistry::Component<UI::UIDebugToggle>("UIDebugToggle");

  Engine::TypeRegistry::Component<UI::UIInputBlocker>("UIInputBlocker");
  Engine::TypeRegistry::Component<UI::UITouchable>("UITouchable");
  Engine::TypeRegistry::Component<UI::UINonDrawingGraphic>("UINonDrawingGraphic");
  Engine::TypeRegistry::Component<UI::UIToggleOffGraphic>("UIToggleOffGraphic");
  Engine::TypeRegistry::Component<UI::UIAlignToWorldPosition>("UIAlignToWorldPosition");
  Engine::TypeRegistry::Component<UI::UIAlignToWorldTarget>("UIAlignToWorldTarget");
  Engine::TypeRegistry::Component<FacingCamera>("FacingCamera");
  Engine::TypeRegistry::Component<DisableOnStart>("DisableOnStart");
  Engine::TypeRegistry::Component<PlaceBetween>("PlaceBetween");
  Engine::TypeRegistry::Component<SortingLayer>("SortingLayer");
  Engine::TypeRegistry::Component<ScreenAutorotation>("ScreenAutorotation");
  Engine::TypeRegistry::DataAsset<VersionData>("VersionData");
  // Unlike its neighbours this call names no type and no string; what it registers is decided
  // inside VersionUtils. It runs after VersionData is known to the registry, an order to keep when
  // lines are moved.
  VersionUtils::RegisterBuiltInRecord();
  Engine::TypeRegistry::DataAsset<RatingConf>("RatingConf");
  Engine::TypeRegistry::Component<RatingManager>("RatingManager");
  Engine::TypeRegistry::Component<PauseController>("PauseController");
  Engine::TypeRegistry::Component<FpsCounter>("FpsCounter");
  // Cohorts and feature flags.
  Engine::TypeRegistry::DataAsset<ABTests::ABCohortsDef>("ABCohortsDef");
  Engine::TypeRegistry::DataAsset<ABTests::ABFeaturesDef>("ABFeaturesDef");
  Engine::TypeRegistry::Component<ABTests::ToolkitABCohortProvider>("ToolkitABCohortProvider");
  Engine::TypeRegistry::Component<ABTests::ABFeaturesController>("ABFeaturesController");
  // The toolkit's ads layer and its on-screen test ad.
  Engine::TypeRegistry::Component<Ads::AdsController>("AdsController");
  // Both providers are registered unconditionally, which only makes their names known; nothing
  // here picks the one that will serve ads.
  Engine::TypeRegistry::Component<Ads::FakeAdsProvider>("FakeAdsProvider");
  Engine::TypeRegistry::Component<Ads::SdkV3AdsProvider>("SdkV3AdsProvider");
  Engine::TypeRegistry::Component<Ads::UIFakeVideoAd>("UIFakeVideoAd");
}

}  // namespace Vorn::Toolkit
