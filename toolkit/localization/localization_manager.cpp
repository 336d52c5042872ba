/*
 * Chooses the locale in use from the list, translates keys with it and tells listeners when it
 * changes. SetLanguage and TestLocale both store the locale before raising OnLangChanged, because
 * listeners read CurrentLocale while the event runs.
 */
#include "toolkit/localization/localization_manager.h"

#include "engine/log.h"
#include "toolkit/localization/composite_format.h"
#include "toolkit/localization/localization_utils.h"

namespace Vorn::Toolkit::Localization {

namespace {
const Engine::Color kCurrentButton{0, 1, 0, 1};
const Engine::Color kOtherButton = Engine::Color::White();
}  // namespace

void LocalizationManager::AwakeInstance() {
  if (autoSetLang) SetLanguage(DeviceSystemLanguage());
}

void LocalizationManager::SetLanguage(SystemLanguage lang) {
  currentLocale_ = nullptr;
  LocaleDef* fallback = nullptr;
  if (const LocalesList* list = localesList.Get()) {
    for (const Engine::Ref<LocaleDef>& locale : list->locales) {
      if (locale) {
        fallback = locale.Get();
        break;
      }
    }
  }
  // With no usable entry the manager is left without a locale and the event is not raised, so
  // labels keep their old text until something else rewrites them.
  if (!fallback) {
    Engine::Log::Error("No locale defined", this);
    return;
  }
  // The device language can be Unknown as well; the search then matches only a locale whose own
  // language is Unknown, and otherwise the fallback is used.
  if (lang == SystemLanguage::Unknown) lang = DeviceSystemLanguage();
  for (const Engine::Ref<LocaleDef>& locale : localesList->locales) {
    if (locale && locale->language == lang) {
      currentLocale_ = locale;
      break;
    }
  }
  if (!currentLocale_) {
    currentLocale_ = fallback;
    Engine::Log::Info("No specific locale found for language" + SystemLanguageName(lang) +
                          ". Using default : " + SystemLanguageName(fallback->language),
                      this);
  }
  OnLangChanged.Invoke();
}

std::string LocalizationManager::Localize(std::string_view key) const {
  return LocalizationUtils::Localize(CurrentLocale(), key);
}

std::string LocalizationManager::VLocalizeFormat(std::string_view key, fmt::format_args values) const {
  std::string format = Localize(key);
  // A failed fill leaves format untouched, so the text is returned with its holes showing, such as
  // "Level {0}".
  if (auto filled = VTryCompositeFormat(format, values)) return std::move(*filled);
  Engine::Log::Warning(fmt::format("Locale key {0} does not match the required format", key), this);
  return format;
}

void LocalizationManager::TestLocale(LocaleDef& locale) {
  currentLocale_ = &locale;
  OnLangChanged.Invoke();
}

void LocalizationManager::DrawDebug(DebugGui& gui) {
  gui.BeginHorizontal();
  gui.Label("Lang :");
  if (const LocalesList* list = localesList.Get()) {
    for (const Engine::Ref<LocaleDef>& locale : list->locales) {
      if (!locale) continue;
      // Compared afresh for each button: a press changes the locale inside this loop, and the
      // buttons drawn after it already show the new choice.
      const bool current = locale.Get() == CurrentLocale();
      if (gui.Button(locale->languageCode, current ? kCurrentButton : kOtherButton))
        SetLanguage(locale->language);
    }
  }
  gui.EndHorizontal();
}

}  // namespace Vorn::Toolkit::Localization
