/*
 * Looks a key up in one locale and returns a visible marker for a gap. The empty key is tested
 * first, so it gives blank text even without a locale.
 */
#include "toolkit/localization/localization_utils.h"

namespace Vorn::Toolkit::Localization {

std::string LocalizationUtils::Localize(const LocaleDef* locale, std::string_view key) {
  if (key.empty()) return std::string(empty);
  if (!locale) return std::string(noLocale);
  if (const std::string* text = locale->keys.Find(std::string(key))) return *text;
  std::string marker;
  marker.reserve(key.size() + 2);
  marker += '#';
  marker += key;
  marker += '#';
  return marker;
}

}  // namespace Vorn::Toolkit::Localization
