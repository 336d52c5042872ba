/*
 * Compares game time each frame with the moment the press began, clearing that moment before
 * raising onHold so that one press fires once.
 */
#include "toolkit/ui/ui_hold_button.h"

#include "engine/time.h"

namespace Vorn::Toolkit::UI {

void UIHoldButton::OnPointerDown(const Engine::PointerEventData&) {
  holdTime = Engine::Time::GameTime();
}

void UIHoldButton::OnPointerUp(const Engine::PointerEventData&) {
  holdTime = -1;
}

void UIHoldButton::Update() {
  if (holdTime < 0 || Engine::Time::GameTime() - holdTime <= holdDuration) return;
  holdTime = -1;
  onHold.Invoke();
}

}  // namespace Vorn::Toolkit::UI
