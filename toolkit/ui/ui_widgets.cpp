/*
 * Wires three UI components to the engine's callbacks. The toggle one listens for value changes
 * and switches another graphic's object; the two align ones fetch their own RectTransform in
 * Start, place it once, and repeat in Update only while keepAligned is set.
 */
#include "toolkit/ui/ui_widgets.h"

#include "engine/game_object.h"
#include "toolkit/ui/ui_utils.h"

namespace Vorn::Toolkit::UI {

void UIToggleOffGraphic::Awake() {
  if (!toggle) toggle = GetComponent<Engine::Toggle>();
  if (!toggle) return;
  // The lambda captures this, so the id is kept for OnDestroy to remove it.
  listener_ = toggle->onValueChanged.Add([this](bool isOn) { OnValueChanged(isOn); }, this);
  // Applies the toggle's present state without waiting for a change.
  OnValueChanged(toggle->IsOn());
}

void UIToggleOffGraphic::OnDestroy() {
  if (toggle && listener_) toggle->onValueChanged.Remove(listener_);
  listener_ = 0;
}

void UIToggleOffGraphic::OnValueChanged(bool isOn) {
  if (offGraphic) offGraphic->GameObject().SetActive(!isOn);
}

void UIAlignToWorldPosition::AlignNow() {
  if (rectTransform) UIUtils::AlignToWorldPosition(targetPosition, *rectTransform);
}

void UIAlignToWorldPosition::Start() {
  rectTransform = GetComponent<Engine::RectTransform>();
  AlignNow();
}

void UIAlignToWorldPosition::Update() {
  if (keepAligned) AlignNow();
}

void UIAlignToWorldTarget::Align() {
  if (target && rectTransform) UIUtils::AlignToWorldObject(*target, *rectTransform);
}

void UIAlignToWorldTarget::Start() {
  rectTransform = GetComponent<Engine::RectTransform>();
  Align();
}

void UIAlignToWorldTarget::Update() {
  if (keepAligned) Align();
}

}  // namespace Vorn::Toolkit::UI
