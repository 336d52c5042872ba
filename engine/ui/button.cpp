/*
 * Turns taps and code calls into state changes and events. Taps count only while the widget is
 * active, enabled and interactable; SetIsOn skips that check, so code can flip a toggle the player
 * cannot.
 */
#include "engine/ui/button.h"

#include "engine/ui/graphic.h"

namespace Engine {

void Button::Click() {
  if (IsActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData& /*event*/) {
  Click();
}

void Toggle::SetIsOn(bool on) {
  // Setting the current value again ends here, so a listener that writes back the value it
  // received does not loop.
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowState();
}

void Toggle::ShowState() {
  if (Graphic* on = graphic.Get()) on->SetEnabled(isOn_);
  if (Graphic* off = offGraphic.Get()) off->SetEnabled(!isOn_);
}

void Toggle::OnPointerClick(const PointerEventData& /*event*/) {
  if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowState();
}

void Toggle::Reflect(Fields<Toggle>& f) {
  f.Inherit<Selectable>()
      .Field("isOn", &Toggle::isOn_)
      .Field("graphic", &Toggle::graphic)
      .Field("offGraphic", &Toggle::offGraphic)
      .Field("onValueChanged", &Toggle::onValueChanged)
      .Method("SetIsOn", &Toggle::SetIsOn);
}

}  // namespace Engine
