/*
 * Turns the core's crushed and total counts into the gauge's target each frame, and skips the
 * frame while the controller, its game or the gauge is absent.
 */
#include "ui/ui_level_progression.h"

#include "gameflow/core_controller.h"

float UILevelProgression::CrushedShare(int32_t killed, int32_t toKill) {
  if (toKill <= 0) return 1;
  // Cast before dividing: 3 of 4 gives 0.75, where integer division would give 0.
  return static_cast<float>(killed) / static_cast<float>(toKill);
}

void UILevelProgression::Reset() {
  if (progression) progression->QuickResetToLevel(0, 0);
}

void UILevelProgression::Update() {
  const AppController* controller = app.Get();
  const CoreController* core = controller ? controller->coreGame.Get() : nullptr;
  if (!core || !progression) return;
  progression->SetTargetValue(CrushedShare(core->AiKilled(), core->AiToKill()), 0);
}
