#pragma once
// The languages a device can report, and the device's own.
//
//   SystemLanguage               — 32-bit values in a fixed order; locale assets name them
//                                  ("language": "French") or give the number
//   SystemLanguageName(lang)     — "French", "ChineseSimplified", ...; what our logs print
//   SystemLanguageFromCode(code) — ISO 639 code ("fr", "pt", "zh") to a value, Unknown if none
//   DeviceSystemLanguage()       — the language of the device's locale settings
//
// The platform gives the language without its region, so "zh" is taken as simplified Chinese,
// which most Chinese-reading players can read; Norwegian and Serbo-Croatian gather their
// several codes.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/reflect.h"

namespace Vorn::Toolkit::Localization {

enum class SystemLanguage : int32_t {
  Afrikaans = 0,
  Arabic,
  Basque,
  Belarusian,
  Bulgarian,
  Catalan,
  Chinese,
  Czech,
  Danish,
  Dutch,
  English,  // 10
  Estonian,
  Faroese,
  Finnish,
  French,  // 14
  German,  // 15
  Greek,
  Hebrew,
  Hungarian,  // 18
  Icelandic,
  Indonesian,
  Italian,
  Japanese,
  Korean,
  Latvian,
  Lithuanian,
  Norwegian,
  Polish,
  Portuguese,
  Romanian,
  Russian,  // 30
  SerboCroatian,
  Slovak,
  Slovenian,
  Spanish,  // 34
  Swedish,
  Thai,
  Turkish,
  Ukrainian,
  Vietnamese,
  ChineseSimplified,   // 40
  ChineseTraditional,  // 41
  Unknown,             // 42
};

std::string SystemLanguageName(SystemLanguage language);
SystemLanguage SystemLanguageFromCode(std::string_view code);
SystemLanguage DeviceSystemLanguage();

// Every value with its name, in value order.
const std::vector<std::pair<std::string_view, SystemLanguage>>& SystemLanguageNames();

}  // namespace Vorn::Toolkit::Localization

template <>
struct Engine::EnumNames<Vorn::Toolkit::Localization::SystemLanguage> {
  static std::vector<std::pair<std::string_view, Vorn::Toolkit::Localization::SystemLanguage>> Names() {
    return Vorn::Toolkit::Localization::SystemLanguageNames();
  }
};
