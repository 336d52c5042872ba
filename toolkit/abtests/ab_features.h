#pragma once
// A/B feature flags: a flag's default and its value per cohort.
//
//   ABFeaturesDef         — the flags: id, defaultOn, and per-cohort modifiers in order
//   ABFeaturesController  — IsFeatureActive(id, useCache): the flag for the player's cohort;
//                           ClearCache forgets the cached answers
//
// A flag the asset does not list is off. Of several modifiers naming the player's cohort the
// last one decides. Cached answers belong to the cohort they were worked out for: once the
// player's cohort changes, the cache starts over, so a flag never answers for the old cohort.

#include <map>
#include <string>
#include <vector>

#include "engine/asset.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "toolkit/abtests/ab_cohorts.h"
#include "toolkit/pooling/unique_instance.h"

namespace Vorn::Toolkit::ABTests {

struct ABCohortDef {
  std::string cohort;
  bool onModifier = true;

  static void Reflect(Engine::Fields<ABCohortDef>& f) {
    f.Field("cohort", &ABCohortDef::cohort).Field("onModifier", &ABCohortDef::onModifier);
  }
};

struct ABFeature {
  std::string id;
  bool defaultOn = false;
  std::vector<ABCohortDef> modifierCohort;

  static void Reflect(Engine::Fields<ABFeature>& f) {
    f.Field("id", &ABFeature::id)
        .Field("defaultOn", &ABFeature::defaultOn)
        .Field("modifierCohort", &ABFeature::modifierCohort);
  }
};

class ABFeaturesDef : public Engine::Asset {
 public:
  std::vector<ABFeature> features;

  static void Reflect(Engine::Fields<ABFeaturesDef>& f) { f.Field("features", &ABFeaturesDef::features); }
};

class ABFeaturesController : public UniqueInstance<ABFeaturesController> {
 public:
  Engine::Ref<IABCohortProvider> cohortProvider;
  Engine::Ref<ABFeaturesDef> def;

  bool IsFeatureActive(const std::string& id, bool useCache = true);
  void ClearCache() { features_.clear(); }

  static void Reflect(Engine::Fields<ABFeaturesController>& f) {
    f.Field("cohortProvider", &ABFeaturesController::cohortProvider).Field("def", &ABFeaturesController::def);
  }

 protected:
  bool CohortIs(const std::string& value) const { return cohort_ == value; }
  bool Evaluate(const std::string& id) const;

 private:
  std::string CurrentCohort() const;

  std::map<std::string, bool> features_;
  std::string cachedFor_;  // the cohort the cached answers hold for
  std::string cohort_;     // the cohort of the evaluation under way
};

}  // namespace Vorn::Toolkit::ABTests
