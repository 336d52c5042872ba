#include "ui/register_types.h"

#include "engine/registry.h"
#include "ui/ui_menu.h"

void RegisterUiTypes() {
  using Engine::TypeRegistry;
  // Menu framework.
  TypeRegistry::Component<UIMenu>("UIMenu");
}
