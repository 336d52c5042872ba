#pragma once
// UIRootController: on the interface root beside its UIMenusController, it hands the
// application controller to every screen below it and shows one screen per phase of the game.
//
// At creation it sets up every UIMenu below it (inactive ones too, in hierarchy order) and the
// HUD, and follows the four events that start a phase: the application's exit to the menu, the
// level's start, its loss, and the recorded win. Each shows its screen and hides every other
// menu, the settings screen included. The victory screen follows the application's
// onLevelCleared rather than the level's win, so it opens once the level index, the best score
// and the file are already updated.
//
// It comes before the UIMenusController on the object: that one shows its default menu when it
// wakes, and the screens fill themselves from the application controller handed to them here.

#include "app/app_controller.h"
#include "engine/engine.h"
#include "ui/ui_screens.h"

namespace Vorn::Toolkit::UI {
class UIMenuBase;
}

class UIRootController : public Engine::Component {
 public:
  Engine::Ref<AppController> appController;
  Engine::Ref<UIMainMenu> mainMenu;
  Engine::Ref<UICoreGame> coreGame;
  Engine::Ref<UIGameOver> gameOver;
  Engine::Ref<UIVictory> victory;
  Engine::Ref<UIHud> hud;

  void Awake() override;
  void Start() override;

  static void Reflect(Engine::Fields<UIRootController>& f) {
    f.Field("appController", &UIRootController::appController)
        .Field("mainMenu", &UIRootController::mainMenu)
        .Field("coreGame", &UIRootController::coreGame)
        .Field("gameOver", &UIRootController::gameOver)
        .Field("victory", &UIRootController::victory)
        .Field("hud", &UIRootController::hud);
  }

 private:
  void ShowOnly(Vorn::Toolkit::UI::UIMenuBase* screen);
  void OnGameExited() { ShowOnly(mainMenu.Get()); }
  void OnCoreGameStarted() { ShowOnly(coreGame.Get()); }
  void OnGameOver() { ShowOnly(gameOver.Get()); }
  void OnGameWon() { ShowOnly(victory.Get()); }
};
