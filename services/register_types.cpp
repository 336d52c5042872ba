/*
 * Ties each component and asset class of the service layer to the text name it is registered
 * under, all in one function.
 */
#include "services/register_types.h"

#include "engine/registry.h"
#include "services/corva_ads.h"
#include "services/corva_ads_view.h"
#include "services/tavo.h"
#include "services/vorn_ads.h"
#include "services/vorn_ads_frequencies_manager.h"
#include "services/vorn_analytics_att_listener.h"
#include "services/vorn_sdk_ads_provider.h"
#include "services/vorn_tavo_adapter.h"
#include "services/vorn_tavo_def.h"

namespace VORN {

void RegisterServicesTypes() {
  // The names are literals, independent of the C++ identifiers: renaming a class leaves its
  // registered name as it was, while editing the string changes it.
  Engine::TypeRegistry::DataAsset<Corva::CorvaAdsDef>("CorvaAdsDef");
  Engine::TypeRegistry::Component<Corva::CorvaAds>("CorvaAds");
  Engine::TypeRegistry::Component<Corva::CorvaAdsView>("CorvaAdsView");
  Engine::TypeRegistry::DataAsset<VornTavo::Ads::VornTavoDef>("VornTavoDef");
  // VornIAdsProvider, declared beside this class, is not registered: its pure virtual methods mean
  // no object of it can be created.
  Engine::TypeRegistry::Component<VornTavo::Ads::VornAdsController>("VornAdsController");
  Engine::TypeRegistry::Component<VornTavo::Ads::VornSdkAdsProvider>("VornSdkAdsProvider");
  Engine::TypeRegistry::Component<VornTavo::Ads::VornAdsFrequenciesManager>("VornAdsFrequenciesManager");
  Engine::TypeRegistry::Component<VornTavo::VornTavoAdapter>("VornTavoAdapter");
  Engine::TypeRegistry::Component<MetaTavo>("MetaTavo");
  Engine::TypeRegistry::Component<Assets::VornModules::VornAnalyticsATTListener>("VornAnalyticsATTListener");
}

}  // namespace VORN
