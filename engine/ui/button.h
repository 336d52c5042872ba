#pragma once
// The tappable widgets (their looks are Selectable's, engine/ui/selectable.h):
//
//   Button — raises onClick when a touch that went down on it comes up on it, while it is
//            interactable
//   Toggle — flips isOn at every such tap and raises onValueChanged with the new value

#include "engine/event.h"
#include "engine/reflect.h"
#include "engine/ui/selectable.h"

namespace Engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;

  // What a tap does, for code and keys: raises onClick when active, enabled and interactable.
  void Click();
  void OnPointerClick(const PointerEventData& event) override;

  static void Reflect(Fields<Button>& f) {
    f.Inherit<Selectable>().Field("onClick", &Button::onClick).Method("Click", &Button::Click);
  }
};

// A toggle switch: every click flips isOn. The graphic shows while on, offGraphic while off
// (each is enabled or disabled with the state).
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Ref<Graphic> graphic;
  Ref<Graphic> offGraphic;
  Event<bool> onValueChanged;

  bool IsOn() const { return isOn_; }
  // Raises onValueChanged when the value changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnPointerClick(const PointerEventData& event) override;
  void OnEnable() override;

  static void Reflect(Fields<Toggle>& f);

 private:
  void ShowState();
  bool isOn_ = true;
};

}  // namespace Engine
