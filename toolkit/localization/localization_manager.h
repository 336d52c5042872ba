#pragma once
// LocalizationManager: the scene's locale in use, reached as LocalizationManager::Instance().
//
//   SetLanguage(lang)            — the first locale of the list for lang (Unknown: the device's
//                                  language), else the list's first locale; raises OnLangChanged
//   CurrentLocale()              — the locale in use; none until a language is set
//   Localize(key)                — LocalizationUtils::Localize with the current locale
//   LocalizeFormat(key, vals...) — the translation with {0}, {1}, ... filled; a translation that
//                                  does not fit the values is logged and returned unfilled
//   TestLocale(locale)           — authoring: use this locale and tell the listeners
//   DrawDebug(gui)               — testers' row of language buttons
//
// With autoSetLang set, the device language is picked when the manager is created. Empty
// entries of the list are passed over, as if they were not there.

#include <string>
#include <string_view>

#include <fmt/format.h>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "toolkit/localization/debug_gui.h"
#include "toolkit/localization/locale_def.h"
#include "toolkit/localization/locales_list.h"
#include "toolkit/localization/system_language.h"
#include "toolkit/pooling/unique_instance.h"

namespace Vorn::Toolkit::Localization {

class LocalizationManager : public UniqueInstance<LocalizationManager> {
 public:
  Engine::Ref<LocalesList> localesList;
  bool autoSetLang = false;

  LocaleDef* CurrentLocale() const { return currentLocale_.Get(); }
  void SetCurrentLocale(LocaleDef* locale) { currentLocale_ = locale; }

  Engine::Event<> OnLangChanged;

  void SetLanguage(SystemLanguage lang);
  std::string Localize(std::string_view key) const;
  template <class... Args>
  std::string LocalizeFormat(std::string_view key, const Args&... values) const {
    return VLocalizeFormat(key, fmt::make_format_args(values...));
  }
  std::string VLocalizeFormat(std::string_view key, fmt::format_args values) const;
  void TestLocale(LocaleDef& locale);
  void DrawDebug(DebugGui& gui);

  void AwakeInstance() override;

  static void Reflect(Engine::Fields<LocalizationManager>& f) {
    f.Field("localesList", &LocalizationManager::localesList)
        .Field("autoSetLang", &LocalizationManager::autoSetLang);
  }

 private:
  Engine::Ref<LocaleDef> currentLocale_;
};

}  // namespace Vorn::Toolkit::Localization
