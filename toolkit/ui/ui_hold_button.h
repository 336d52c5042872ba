#pragma once
// UIHoldButton: raises onHold once a press has lasted longer than holdDuration (game time).
// A press fires at most once; letting go earlier does nothing.

#include "engine/engine.h"
#include "engine/event.h"
#include "engine/ui/event_system.h"

namespace Vorn::Toolkit::UI {

class UIHoldButton : public Engine::Component,
                     public Engine::IPointerDownHandler,
                     public Engine::IPointerUpHandler {
 public:
  float holdDuration = 1;
  Engine::Event<> onHold;
  float holdTime = -1;  // when the press began; -1 while not pressed

  void OnPointerDown(const Engine::PointerEventData& event) override;
  void OnPointerUp(const Engine::PointerEventData& event) override;
  void Update() override;

  static void Reflect(Engine::Fields<UIHoldButton>& f) {
    f.Field("holdDuration", &UIHoldButton::holdDuration).Field("onHold", &UIHoldButton::onHold);
  }
};

}  // namespace Vorn::Toolkit::UI
