/*
 * Passes a locale asset to the scene's manager for previewing, and binds its fields to their names
 * in the asset. Test does nothing without a manager.
 */
#include "toolkit/localization/locale_def.h"

#include "toolkit/localization/localization_manager.h"

namespace Vorn::Toolkit::Localization {

void LocaleDef::Test() {
  if (LocalizationManager* manager = LocalizationManager::Instance()) manager->TestLocale(*this);
}

void LocaleDef::Reflect(Engine::Fields<LocaleDef>& f) {
  f.Field("language", &LocaleDef::language)
      .Field("languageCode", &LocaleDef::languageCode)
      .Field("keys", &LocaleDef::keys);
}

}  // namespace Vorn::Toolkit::Localization
