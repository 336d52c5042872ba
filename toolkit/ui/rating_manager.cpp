/*
 * Finds the configured address for the running platform and opens it; an unset conf and a list
 * with no match end in the same error.
 */
#include "toolkit/ui/rating_manager.h"

#include "engine/log.h"

namespace Vorn::Toolkit {

bool RatingManager::OpenRating() {
  if (conf) {
    const Engine::Platform::RuntimePlatform running = Engine::Platform::CurrentPlatform();
    for (const RatingPlatformConf& entry : conf->platformsConf) {
      // The first match wins, so a later entry for the same platform is never reached.
      if (entry.platform != running) continue;
      Engine::Platform::OpenURL(entry.ratingUrl);
      return true;
    }
  }
  Engine::Log::Error("OpenRating called but no conf defined for current platform.", this);
  return false;
}

void RatingManager::TryOpenRating() {
  RatingManager* manager = Instance();
  if (!manager) {
    Engine::Log::Error("TryOpenRating but there is not RatingManager instance in the scene.");
    return;
  }
  manager->OpenRating();
}

}  // namespace Vorn::Toolkit
