#pragma once
// UILevelProgression: the game screen's gauge of the crowd crushed so far in the current
// section (AiKilled out of AiToKill), followed every frame.
//
// A section without a crowd has nothing left to crush: its gauge shows full rather than the
// 0 / 0 that would leave the gauge chasing a target it can never reach.

#include <cstdint>

#include "app/app_controller.h"
#include "engine/engine.h"
#include "toolkit/ui/ui_incrementable_gauge.h"

class UILevelProgression : public Engine::Component {
 public:
  Engine::Ref<Vorn::Toolkit::UI::UIIncrementableGauge> progression;
  Engine::Ref<AppController> app;

  void Setup(AppController& appController) { app = &appController; }
  void Reset();
  void Update() override;

  // The gauge's target for a crowd: 1 once it is all crushed, or when there is none.
  static float CrushedShare(int32_t killed, int32_t toKill);

  static void Reflect(Engine::Fields<UILevelProgression>& f) {
    f.Field("progression", &UILevelProgression::progression);
  }
};
