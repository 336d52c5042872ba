/*
 * Passes itself as the listener for the iOS tracking answer, whose callbacks initialize analytics;
 * other platforms initialize within Start.
 */
#include "services/vorn_analytics_att_listener.h"

#include "engine/platform.h"

namespace Assets::VornModules {

void VornAnalyticsATTListener::Start() {
  if (Engine::Platform::CurrentPlatform() == Engine::Platform::RuntimePlatform::IPhonePlayer) {
    Corva::TrackingAuthorization::Request(*this);
  } else {
    Corva::CorvaAnalytics::Initialize();
  }
}

}  // namespace Assets::VornModules
