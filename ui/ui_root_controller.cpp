/*
 * Connects the screens to the game's events. Awake hands the controller over before subscribing,
 * and each event handler ends in ShowOnly; the first screen waits for Start.
 */
#include "ui/ui_root_controller.h"

#include <vector>

#include "gameflow/core_controller.h"
#include "toolkit/ui/ui_menus_controller.h"

void UIRootController::Awake() {
  std::vector<UIMenu*> menus;
  GameObject().GetComponentsInChildren(menus, true);
  for (UIMenu* menu : menus) menu->Setup(appController.Get());
  if (hud) hud->Setup(*appController);
  // appController and its coreGame must both be set before Awake, as the subscriptions use them
  // unconditionally.
  appController->onGameExited.Add(this, &UIRootController::OnGameExited);
  appController->coreGame->onGameStarted.Add(this, &UIRootController::OnCoreGameStarted);
  appController->coreGame->onGameOver.Add(this, &UIRootController::OnGameOver);
  appController->onLevelCleared.Add(this, &UIRootController::OnGameWon);
}

void UIRootController::Start() {
  if (mainMenu) mainMenu->Show();
}

void UIRootController::ShowOnly(Vorn::Toolkit::UI::UIMenuBase* screen) {
  // With a null screen nothing is shown, yet the call to hide the others is still made.
  if (screen) screen->Show();
  if (auto* menus = GetComponent<Vorn::Toolkit::UI::UIMenusController>()) menus->HideAllExcept(screen);
}
