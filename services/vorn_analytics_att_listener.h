#pragma once
// VornAnalyticsATTListener: starts the analytics SDK before its first frame. On iOS it first
// asks for tracking authorization and starts the SDK on any of the four answers; everywhere
// else it starts it at once.

#include "engine/component.h"
#include "engine/reflect.h"
#include "services/corva_analytics.h"

namespace Assets::VornModules {

class VornAnalyticsATTListener : public Engine::Component, public Corva::ITrackingAuthorizationListener {
 public:
  void Start() override;

  void OnAuthorized() override { Corva::CorvaAnalytics::Initialize(); }
  void OnDenied() override { Corva::CorvaAnalytics::Initialize(); }
  void OnNotDetermined() override { Corva::CorvaAnalytics::Initialize(); }
  void OnRestricted() override { Corva::CorvaAnalytics::Initialize(); }

  static void Reflect(Engine::Fields<VornAnalyticsATTListener>&) {}
};

}  // namespace Assets::VornModules
