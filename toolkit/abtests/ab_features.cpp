/*
 * Works out whether a feature is on for the player's cohort. Each query refreshes cohort_ first,
 * because Evaluate compares modifiers with that member rather than taking the cohort as an
 * argument.
 */
#include "toolkit/abtests/ab_features.h"

namespace Vorn::Toolkit::ABTests {

std::string ABFeaturesController::CurrentCohort() const {
  return cohortProvider ? cohortProvider->GetPlayerCohort() : std::string();
}

bool ABFeaturesController::IsFeatureActive(const std::string& id, bool useCache) {
  cohort_ = CurrentCohort();
  if (!useCache) return Evaluate(id);
  if (cohort_ != cachedFor_) {
    features_.clear();
    cachedFor_ = cohort_;
  }
  if (auto found = features_.find(id); found != features_.end()) return found->second;
  const bool value = Evaluate(id);
  // A false for an unlisted id is stored too, so call ClearCache after changing def.
  features_.emplace(id, value);
  return value;
}

bool ABFeaturesController::Evaluate(const std::string& id) const {
  if (!def) return false;
  for (const ABFeature& feature : def->features) {
    if (feature.id != id) continue;
    bool value = feature.defaultOn;
    // No early exit: matching modifiers true, then false, give false.
    for (const ABCohortDef& modifier : feature.modifierCohort)
      if (CohortIs(modifier.cohort)) value = modifier.onModifier;
    return value;
  }
  return false;
}

}  // namespace Vorn::Toolkit::ABTests
