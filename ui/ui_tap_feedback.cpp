/*
 * Plays the tap sound from this object's transform, then vibrates.
 */
#include "ui/ui_tap_feedback.h"

#include "toolkit/vibration/vibration_manager.h"

void UITapFeedback::Tap() {
  tapSFX.Play(&Transform());
  Vorn::Toolkit::VibrationManager::Vibrate(Vorn::Toolkit::VibrationType::SMALL);
}
