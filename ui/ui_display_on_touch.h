#pragma once
// UIDisplayOnTouch: the tutorial hand. While the tuning's showHumanHand is on, the hand follows
// the finger (the first touch, or the mouse's left button) and shows while it is held; the
// animator's bool "IsVisible" is set only when that changes.
//
// The hand is the animator's object; it is placed by its RectTransform, its pivot on the finger.

#include "engine/animator.h"
#include "engine/engine.h"
#include "gameflow/core_def.h"

class UIDisplayOnTouch : public Engine::Component {
 public:
  Engine::Ref<::CoreDef> CoreDef;
  Engine::Ref<Engine::Animator> humanHandAnim;
  bool isShown = false;

  void Start() override;
  void Update() override;

  static void Reflect(Engine::Fields<UIDisplayOnTouch>& f) {
    f.Field("CoreDef", &UIDisplayOnTouch::CoreDef).Field("humanHandAnim", &UIDisplayOnTouch::humanHandAnim);
  }

 private:
  void MoveHandTo(Engine::Vector2 screenPosition);
};
