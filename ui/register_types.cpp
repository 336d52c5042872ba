/*
 * Ties each UI component class to the string name under which the type registry knows it, in one
 * function that runs before assets are loaded.
 */
#include "ui/register_types.h"

#include "engine/registry.h"
#include "ui/ui_coins.h"
#include "ui/ui_confetti.h"
#include "ui/ui_debug.h"
#include "ui/ui_display_on_touch.h"
#include "ui/ui_level_progression.h"
#include "ui/ui_level_sections_progression.h"
#include "ui/ui_menu.h"
#include "ui/ui_root_controller.h"
#include "ui/ui_screens.h"
#include "ui/ui_section.h"
#include "ui/ui_tap_feedback.h"

// The string is separate from the C++ name: renaming a class leaves its registered name alone,
// while editing the string changes the name that assets have to use. A new widget needs its header
// included above and a line here.
void RegisterUiTypes() {
  using Engine::TypeRegistry;
  // Menu framework.
  TypeRegistry::Component<UIMenu>("UIMenu");
  // Coins and level-progress widgets.
  TypeRegistry::Component<UISection>("UISection");
  TypeRegistry::Component<UILevelSectionsProgression>("UILevelSectionsProgression");
  TypeRegistry::Component<UIDisplayOnTouch>("UIDisplayOnTouch");
  TypeRegistry::Component<UILevelProgression>("UILevelProgression");
  TypeRegistry::Component<UICoins>("UICoins");
  // Game screens.
  TypeRegistry::Component<UIHud>("UIHud");
  TypeRegistry::Component<UIMainMenu>("UIMainMenu");
  TypeRegistry::Component<UICoreGame>("UICoreGame");
  TypeRegistry::Component<UIGameOver>("UIGameOver");
  TypeRegistry::Component<UIVictory>("UIVictory");
  TypeRegistry::Component<UISettings>("UISettings");
  TypeRegistry::Component<UIRootController>("UIRootController");
  TypeRegistry::Component<UITapFeedback>("UITapFeedback");
  TypeRegistry::Component<UIConfetti>("UIConfetti");
  // Testers' panel.
  TypeRegistry::Component<UIDebug>("UIDebug");
}
