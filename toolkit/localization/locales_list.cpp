/*
 * Reports each empty entry by its zero-based position: a gap in second place gives "/locales/1:
 * the locale is empty".
 */
#include "toolkit/localization/locales_list.h"

namespace Vorn::Toolkit::Localization {

void LocalesList::Validate(std::vector<std::string>& problems) const {
  for (std::size_t i = 0; i < locales.size(); ++i)
    if (!locales[i]) problems.push_back("/locales/" + std::to_string(i) + ": the locale is empty");
}

}  // namespace Vorn::Toolkit::Localization
