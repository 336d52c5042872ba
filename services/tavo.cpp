/*
 * Picks which services answer a call, and adds analytics events around the start and end of a
 * level. Instance chooses for callers, Source for the facade's own forwarding, and both end at the
 * same fallback object. A facade can be found only after its Awake has stored it in the scene's
 * statics.
 */
#include "services/tavo.h"

#include "engine/log.h"
#include "engine/scene.h"
#include "services/corva_analytics.h"
#include "toolkit/pooling/unique_instance.h"
#include "toolkit/ui/number_cast.h"

namespace VORN {

namespace {

// Not owned, and not tied to a scene: it stays in force across scene changes until Use is called
// again.
ITavo* used = nullptr;

// One object for the whole process, so a cohort set on it is still returned in later scenes.
ImmediateTavo& Immediate() {
  static ImmediateTavo immediate;
  return immediate;
}

struct FacadeSlot {
  Engine::Ref<MetaTavo> instance;
};

}  // namespace

ITavo& MetaTavo::Instance() {
  if (used) return *used;
  if (MetaTavo* facade = Registered()) return *facade;
  return Immediate();
}

MetaTavo* MetaTavo::Registered() {
  Engine::Scene* scene = Engine::Scene::Current();
  return scene ? scene->Statics<FacadeSlot>().instance.Get() : nullptr;
}

void MetaTavo::Use(ITavo* services) {
  used = services;
}

void MetaTavo::LogError(const std::string& error) {
  Engine::Log::Error(Vorn::Toolkit::DottedClassName(typeid(VornTavo::VornTavoAdapter)) + " : " + error);
}

void MetaTavo::Awake() {
  Engine::Ref<MetaTavo>& slot = Scene().Statics<FacadeSlot>().instance;
  if (slot) {
    Engine::Log::Warning(
        "There is more than one instance of type " + Vorn::Toolkit::DottedClassName(typeid(MetaTavo)), this);
    return;
  }
  slot = this;
}

ITavo& MetaTavo::Source() {
  if (VornTavo::VornTavoAdapter* adapter = source.Get()) return *adapter;
  return Immediate();
}

void MetaTavo::OnGameStarted(const std::string& levelNumber) {
  Source().OnGameStarted(levelNumber);
  Corva::CorvaAnalytics::AddProgressionEvent(Corva::ProgressionStatus::Start, "game");
  Corva::CorvaAnalytics::AddProgressionEvent(Corva::ProgressionStatus::Start, levelNumber);
}

void MetaTavo::OnGameFinished(bool levelComplete, float score, const std::string& levelNumber) {
  Source().OnGameFinished(levelComplete, score, levelNumber);
  // Finishing "level_3" with 1234.9 records 1234 twice, once for "game" and once for "level_3".
  const int32_t s = Vorn::Toolkit::UI::ToInt32Clamped(score);
  const Corva::ProgressionStatus status =
      levelComplete ? Corva::ProgressionStatus::Complete : Corva::ProgressionStatus::Fail;
  Corva::CorvaAnalytics::AddProgressionEvent(status, "game", s);
  Corva::CorvaAnalytics::AddProgressionEvent(status, levelNumber, s);
}

void MetaTavo::HideBanner() {
  // ITavo has no HideBanner, so this asks the adapter directly and does nothing without one.
  if (VornTavo::VornTavoAdapter* adapter = source.Get()) adapter->HideBanner();
}

}  // namespace VORN
