#pragma once
// A/B cohorts: which experiment group a player belongs to, drawn once and kept.
//
//   ABCohortsDef             — the cohorts besides "Control", the chance of each, and the
//                              fallback cohort of a draw that lands on none
//   IABCohortProvider        — GetPlayerCohort, GetAvailableCohorts, and OnCohortChanged
//   ToolkitABCohortProvider  — draws the cohort the first time it is asked for and keeps it
//                              through the two callables Setup hands in (read and save)
//
// Every cohort, "Control" included, has the same chance. When the chances add up to less than
// 1, a draw may land past the last cohort: such a player gets the fallback cohort ("Control"
// unless the asset says otherwise) and keeps it, rather than an empty cohort that would be
// saved, drawn again at the next launch and so change between launches. A fallback left empty
// in the asset restores that older behaviour, for experiments that want it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/asset.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/reflect.h"

namespace Vorn::Toolkit::ABTests {

class ABCohortsDef : public Engine::Asset {
 public:
  float cohortPercentageChance = 0;  // of each cohort, as a fraction of 1
  std::vector<std::string> cohorts;
  std::string fallbackCohort = "Control";

  static void Reflect(Engine::Fields<ABCohortsDef>& f) {
    f.Field("cohortPercentageChance", &ABCohortsDef::cohortPercentageChance)
        .Field("cohorts", &ABCohortsDef::cohorts)
        .Field("fallbackCohort", &ABCohortsDef::fallbackCohort);
  }
};

class IABCohortProvider : public Engine::Component {
 public:
  virtual std::string GetPlayerCohort() = 0;
  virtual std::vector<std::string> GetAvailableCohorts() = 0;

  // Raised with the new cohort whenever the player's cohort is set.
  Engine::Event<const std::string&> OnCohortChanged;
};

class ToolkitABCohortProvider : public IABCohortProvider {
 public:
  static inline const std::string ControlCohortName = "Control";

  Engine::Ref<ABCohortsDef> cohortsDef;

  void Setup(std::function<std::string()> getSavedCohortDelegate,
             std::function<void(const std::string&)> saveCohortDelegate);
  std::string GetPlayerCohort() override;
  void SetCurrentCohort(const std::string& cohort);
  std::vector<std::string> GetAvailableCohorts() override;
  static std::vector<std::string> GetAvailableCohorts(const ABCohortsDef* def);
  static std::string DrawRandomCohort(Engine::SeededRandom& generator, const ABCohortsDef* def);

  // Tests draw from a seeded generator.
  void SetRandom(Engine::SeededRandom generator) { random_ = generator; }

  static void Reflect(Engine::Fields<ToolkitABCohortProvider>& f) {
    f.Field("cohortsDef", &ToolkitABCohortProvider::cohortsDef);
  }

 private:
  std::function<std::string()> getSavedCohortDelegate_;
  std::function<void(const std::string&)> saveCohortDelegate_;
  std::optional<std::string> currentCohort_;
  Engine::SeededRandom random_ = Engine::SeededRandom::FromTime();
};

}  // namespace Vorn::Toolkit::ABTests
