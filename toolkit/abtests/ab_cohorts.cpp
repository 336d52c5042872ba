/*
 * Decides a player's cohort on first request and remembers it. GetPlayerCohort answers from
 * memory, then from the saved text, and draws only when that is empty; SetCurrentCohort stores,
 * saves and announces the result. Setup must come first, because reading and saving go through its
 * callables.
 */
#include "toolkit/abtests/ab_cohorts.h"

#include <utility>

#include "engine/log.h"

namespace Vorn::Toolkit::ABTests {

void ToolkitABCohortProvider::Setup(std::function<std::string()> getSavedCohortDelegate,
                                    std::function<void(const std::string&)> saveCohortDelegate) {
  getSavedCohortDelegate_ = std::move(getSavedCohortDelegate);
  saveCohortDelegate_ = std::move(saveCohortDelegate);
  // Forgets the remembered cohort, so the next request reads through the new callable.
  currentCohort_.reset();
}

std::string ToolkitABCohortProvider::GetPlayerCohort() {
  if (currentCohort_) return *currentCohort_;
  if (!getSavedCohortDelegate_) {
    Engine::Log::Error("Please call setup of ToolkitABCohortProvider with a valid getSavedCohortDelegate",
                       this);
    return std::string();
  }
  currentCohort_ = getSavedCohortDelegate_();
  Engine::Log::Info("Saved cohort was : " + *currentCohort_, this);
  // An empty saved text means no cohort yet. Without a save callable the draw is not kept and the
  // answer stays empty.
  if (currentCohort_->empty()) SetCurrentCohort(DrawRandomCohort(random_, cohortsDef.Get()));
  return currentCohort_.value_or(std::string());
}

void ToolkitABCohortProvider::SetCurrentCohort(const std::string& cohort) {
  if (!saveCohortDelegate_) {
    Engine::Log::Error("Please call setup of ToolkitABCohortProvider with a valid set saveCohortDelegate",
                       this);
    return;
  }
  // Set before the event, so a listener that asks gets the new cohort.
  currentCohort_ = cohort;
  saveCohortDelegate_(cohort);
  Engine::Log::Info("New cohort " + cohort + " set", this);
  OnCohortChanged.Invoke(cohort);
}

std::vector<std::string> ToolkitABCohortProvider::GetAvailableCohorts() {
  return GetAvailableCohorts(cohortsDef.Get());
}

std::vector<std::string> ToolkitABCohortProvider::GetAvailableCohorts(const ABCohortsDef* def) {
  std::vector<std::string> names{ControlCohortName};
  if (def) names.insert(names.end(), def->cohorts.begin(), def->cohorts.end());
  return names;
}

std::string ToolkitABCohortProvider::DrawRandomCohort(Engine::SeededRandom& generator,
                                                      const ABCohortsDef* def) {
  const double r = generator.NextDouble();
  const double chance = def ? static_cast<double>(def->cohortPercentageChance) : 0.0;
  std::string result;
  double sum = 0;
  bool chosen = false;
  for (const std::string& name : GetAvailableCohorts(def)) {
    sum += chance;
    // With chance 0.25 and cohorts A and B the limits are 0.25, 0.5 and 0.75: 0.6 gives B, 0.9 the
    // fallback.
    if (r <= sum) {
      result = name;
      chosen = true;
      break;
    }
  }
  if (!chosen && def) result = def->fallbackCohort;
  Engine::Log::Info("Draw cohort result : " + result);
  return result;
}

}  // namespace Vorn::Toolkit::ABTests
