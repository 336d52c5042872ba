/*
 * Finds a theme's entries by id with linear scans, and passes the theme to the current scene's
 * controller, where the two designer commands differ only in the flag given to TryAmbiance.
 */
#include "ambiance/ambiance_def.h"

#include "ambiance/ambiance_controller.h"

namespace Ambiance {

// The result points into specialColors, so don't keep it across a change to that vector.
const SpecialColorDef* AmbianceDef::GetSpecialColor(const std::string& id) const {
  for (const SpecialColorDef& sc : specialColors)
    if (sc.id == id) return &sc;
  return nullptr;
}

const SpecialPrefabDef* AmbianceDef::GetSpecialPrefab(const std::string& id) const {
  for (const SpecialPrefabDef& sp : specialPrefabs)
    if (sp.id == id) return &sp;
  return nullptr;
}

void AmbianceDef::TryDefault() {
  if (AmbianceController* controller = AmbianceController::Instance()) controller->TryAmbiance(this, false);
}

void AmbianceDef::TryOnFire() {
  if (AmbianceController* controller = AmbianceController::Instance()) controller->TryAmbiance(this, true);
}

}  // namespace Ambiance
