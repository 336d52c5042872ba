/*
 * Collects the menus below it, links each to itself and passes the back key down the stack of
 * shown ones. Awake must link the menus first, since Show and Hide reach popupStack only through
 * that link.
 */
#include "toolkit/ui/ui_menus_controller.h"

#include <cstddef>

#include "engine/game_object.h"
#include "engine/input.h"

namespace Vorn::Toolkit::UI {

void UIMenusController::InitSubMenu(UIMenuBase& menu) {
  menu.SetMenuController(this);
}

void UIMenusController::InitSubMenus() {
  std::vector<UIMenuBase*> found;
  GetComponentsInChildren(found, true);
  // Replaces the old list, so a repeated call does not list a menu twice.
  allSubMenus_.assign(found.begin(), found.end());
  for (UIMenuBase* menu : found) InitSubMenu(*menu);
}

void UIMenusController::HideAll() {
  HideAllExcept(nullptr);
}

void UIMenusController::HideAllExcept(const UIMenuBase* except) {
  // By index: a listener of onHide may join another menu to the list while it is walked.
  for (std::size_t i = 0; i < allSubMenus_.size(); ++i)
    if (UIMenuBase* menu = allSubMenus_[i].Get(); menu && menu != except) menu->Hide();
}

void UIMenusController::PushPopup(UIMenuBase& menu) {
  popupStack.emplace_back(&menu);
}

void UIMenusController::PopPopup(const UIMenuBase& menu) {
  std::erase_if(popupStack, [&menu](const Engine::Ref<UIMenuBase>& entry) { return entry == &menu; });
}

void UIMenusController::Awake() {
  InitSubMenus();
  if (UIMenuBase* menu = defaultMenu.Get()) {
    menu->Show();
    // Menus that are already inactive get Hide as well, so their onHide is raised too.
    HideAllExcept(menu);
  } else {
    HideAll();
  }
}

void UIMenusController::Update() {
  if (!Engine::Input::GetBackUp()) return;
  backWalk_.assign(popupStack.begin(), popupStack.end());
  // With A, B and C stacked, if C declines and B hides, A is not asked.
  for (auto it = backWalk_.rbegin(); it != backWalk_.rend(); ++it)
    if (UIMenuBase* menu = it->Get(); menu && menu->OnBack()) break;
}

}  // namespace Vorn::Toolkit::UI
