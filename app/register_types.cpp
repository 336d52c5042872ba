/*
 * Ties each component class to the string that assets name it by, so changing a string here breaks
 * assets that still use the old one.
 */
#include "app/register_types.h"

#include "app/analytics_controller.h"
#include "app/app_controller.h"
#include "app/app_settings.h"
#include "app/saved_data.h"
#include "engine/registry.h"

void RegisterAppTypes() {
  using Engine::TypeRegistry;
  TypeRegistry::Component<SavedDataController>("SavedDataController");
  TypeRegistry::Component<AppController>("AppController");
  TypeRegistry::Component<AppSettings>("AppSettings");
  TypeRegistry::Component<AnalyticsController>("AnalyticsController");
}
