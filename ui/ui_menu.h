#pragma once
// UIMenu: a menu of the game, which knows the application controller.
//
//   Setup(appController) — stores it for the screen, then runs the screen's OnSetup
//
// The screens derive from it and read appController once the interface root has set them up.

#include "engine/object.h"
#include "engine/reflect.h"
#include "toolkit/ui/ui_menu_base.h"

class AppController;

class UIMenu : public Vorn::Toolkit::UI::UIMenuBase {
 public:
  void Setup(AppController* controller);

  virtual void OnSetup() {}

  static void Reflect(Engine::Fields<UIMenu>& f) { f.Inherit<Vorn::Toolkit::UI::UIMenuBase>(); }

 protected:
  Engine::Ref<AppController> appController;
};
