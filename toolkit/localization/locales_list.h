#pragma once
// LocalesList: every locale of the game, a data asset. The first entry is the fallback for
// devices whose language has no locale of its own.

#include <string>
#include <vector>

#include "engine/asset.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "toolkit/localization/locale_def.h"

namespace Vorn::Toolkit::Localization {

class LocalesList : public Engine::Asset {
 public:
  std::vector<Engine::Ref<LocaleDef>> locales;

  // Empty entries are reported here and skipped at run time.
  void Validate(std::vector<std::string>& problems) const override;

  static void Reflect(Engine::Fields<LocalesList>& f) { f.Field("locales", &LocalesList::locales); }
};

}  // namespace Vorn::Toolkit::Localization
