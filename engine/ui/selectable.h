#pragma once
// Selectable: the base of the widgets a finger works (buttons, toggles, input fields).
//
//   interactable    — the widget takes input only while this is set and every canvas group
//                     above it is interactable
//   targetGraphic   — the graphic tinted by the widget's state; the graphic beside the widget
//                     when none is named
//   normalColor, pressedColor, disabledColor — the tint of each state; the designer's colour
//                     of the graphic is multiplied by it, never replaced
//   pressedScale    — the widget's drawn size while pressed, relative to its own (1: no
//                     change); its touch area keeps its size (RectTransform::SetDrawScale)
//
// Pressed lasts from the touch's down on the widget to its up, wherever the finger goes.

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/ui/event_system.h"

namespace Engine {

class Graphic;

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float pressedScale = 1;

  bool IsInteractable() const;
  bool IsPressed() const { return pressed_; }
  Graphic* TargetGraphic() const;

  void OnPointerDown(const PointerEventData& event) override;
  void OnPointerUp(const PointerEventData& event) override;

  void OnEnable() override;
  void OnDisable() override;
  // Follows changes of interactable and of the canvas groups above.
  void Update() override;

  static void Reflect(Fields<Selectable>& f);

 protected:
  void RefreshLook();

 private:
  void SetPressed(bool pressed);

  bool pressed_ = false;
  enum class Look { None, Normal, Pressed, Disabled };
  Look shown_ = Look::None;
};

}  // namespace Engine
