/*
 * Stores the controller before calling OnSetup, so an override can already read appController.
 */
#include "ui/ui_menu.h"

#include "app/app_controller.h"

void UIMenu::Setup(AppController* controller) {
  appController = controller;
  OnSetup();
}
