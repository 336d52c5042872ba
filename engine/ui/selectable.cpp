/*
 * Tracks whether a widget is pressed and shows its state as a tint and a draw scale. Pointer
 * events change the pressed flag through SetPressed; RefreshLook derives the look from that flag
 * and from interactability, and sets a tint only when the look differs from the last one. Update
 * repeats the check, so changes in the groups above show without a pointer event.
 */
#include "engine/ui/selectable.h"

#include "engine/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

bool Selectable::IsInteractable() const {
  return interactable && CanvasGroup::Resolve(GameObject()).interactable;
}

Graphic* Selectable::TargetGraphic() const {
  if (Graphic* graphic = targetGraphic.Get()) return graphic;
  return GetComponent<Graphic>();
}

void Selectable::OnPointerDown(const PointerEventData& /*event*/) {
  if (IsInteractable()) SetPressed(true);
}

void Selectable::OnPointerUp(const PointerEventData& /*event*/) {
  SetPressed(false);
}

void Selectable::SetPressed(bool pressed) {
  if (pressed == pressed_) return;
  pressed_ = pressed;
  if (auto* rect = GetComponent<RectTransform>()) {
    const float scale = pressed ? pressedScale : 1;
    rect->SetDrawScale({scale, scale});
  }
  RefreshLook();
}

void Selectable::RefreshLook() {
  // Disabled outranks Pressed, so a held widget that is switched off shows as disabled.
  const Look look = !IsInteractable() ? Look::Disabled : pressed_ ? Look::Pressed : Look::Normal;
  if (look == shown_) return;
  shown_ = look;
  Graphic* graphic = TargetGraphic();
  if (!graphic) return;
  graphic->SetTint(look == Look::Disabled  ? disabledColor
                   : look == Look::Pressed ? pressedColor
                                           : normalColor);
}

void Selectable::OnEnable() {
  // None equals no look that RefreshLook can pick, which forces the tint to be set afresh.
  shown_ = Look::None;
  RefreshLook();
}

void Selectable::OnDisable() {
  SetPressed(false);
}

void Selectable::Update() {
  // A widget switched off under the finger lets go here without waiting for the up.
  if (pressed_ && !IsInteractable()) SetPressed(false);
  RefreshLook();
}

void Selectable::Reflect(Fields<Selectable>& f) {
  f.Field("interactable", &Selectable::interactable)
      .Field("targetGraphic", &Selectable::targetGraphic)
      .Field("normalColor", &Selectable::normalColor)
      .Field("pressedColor", &Selectable::pressedColor)
      .Field("disabledColor", &Selectable::disabledColor)
      .Field("pressedScale", &Selectable::pressedScale);
}

}  // namespace Engine
