#pragma once
// LocalizationUtils: the one lookup every localized text goes through.
//
//   Localize(locale, key) — "" for an empty key; noLocale ("#####") without a locale; the
//                           translation; or "#key#" when the locale lacks the key
//
// Gaps show on screen as markers instead of blanks, so testers see them in the running game.

#include <string>
#include <string_view>

#include "toolkit/localization/locale_def.h"

namespace Vorn::Toolkit::Localization {

class LocalizationUtils {
 public:
  static constexpr std::string_view noLocale = "#####";
  static constexpr std::string_view empty = "";

  static std::string Localize(const LocaleDef* locale, std::string_view key);
};

}  // namespace Vorn::Toolkit::Localization
