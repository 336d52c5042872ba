#include "ui/register_types.h"

#include "engine/registry.h"
#include "ui/ui_coins.h"
#include "ui/ui_display_on_touch.h"
#include "ui/ui_level_progression.h"
#include "ui/ui_level_sections_progression.h"
#include "ui/ui_menu.h"
#include "ui/ui_section.h"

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
}
