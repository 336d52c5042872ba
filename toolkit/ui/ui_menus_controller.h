#pragma once
// UIMenusController: on the root of the user interface, owns every menu below it.
//
//   At creation   — finds every UIMenuBase on its object and below it, inactive ones included,
//                   in depth-first order (AllSubMenus), hands each one this controller
//                   (InitSubMenu), shows defaultMenu and hides all the others; with no default
//                   menu it hides them all
//   popupStack    — the menus shown, bottom first; a menu shown twice is on it twice, and one
//                   Hide takes off every entry (PushPopup / PopPopup, called by the menus)
//   Back action   — on each release of the back key, the stack is asked from the top down
//                   (OnBack) until one menu takes it, so one release hides at most one menu
//   HideAll / HideAllExcept — Hide on every menu found at creation, in order
//
// Menus created after the controller's creation are not found; InitSubMenu joins one by hand.

#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "toolkit/ui/ui_menu_base.h"

namespace Vorn::Toolkit::UI {

class UIMenusController : public Engine::Component {
 public:
  Engine::Ref<UIMenuBase> defaultMenu;
  std::vector<Engine::Ref<UIMenuBase>> popupStack;

  const std::vector<Engine::Ref<UIMenuBase>>& AllSubMenus() const { return allSubMenus_; }

  virtual void InitSubMenu(UIMenuBase& menu);

  void InitSubMenus();
  void HideAll();
  void HideAllExcept(const UIMenuBase* except);
  void PushPopup(UIMenuBase& menu);
  void PopPopup(const UIMenuBase& menu);

  void Awake() override;
  void Update() override;

  static void Reflect(Engine::Fields<UIMenusController>& f) {
    f.Field("defaultMenu", &UIMenusController::defaultMenu)
        .Method("HideAll", &UIMenusController::HideAll)
        .Method("InitSubMenus", &UIMenusController::InitSubMenus);
  }

 private:
  std::vector<Engine::Ref<UIMenuBase>> allSubMenus_;
  // The stack as it stood when the back key was released: Hide changes the stack during the
  // walk. Kept between frames so a back press allocates nothing once the stack has been seen.
  std::vector<Engine::Ref<UIMenuBase>> backWalk_;
};

}  // namespace Vorn::Toolkit::UI
