#pragma once
// LocaleDef: the translations of one language, a data asset.
//
//   language     — the device language this locale serves
//   languageCode — the short code shown on the debug language buttons ("fr")
//   keys         — KeysDic: translation key to translated text
//   Test()       — authoring action: make this the manager's current locale
//
// KeysDic is the saved data's self-persisting dictionary, so a table keeps its entries in file
// order and is written in the asset as two parallel lists,
//   "keys": {"keys": ["play", "retry"], "values": ["Play", "Retry"]}
// and a table that the dictionary refuses (lists of different lengths, a repeated key) is
// reported with the dictionary's own error as a problem of the asset file, and left empty.

#include <string>

#include "engine/asset.h"
#include "engine/reflect.h"
#include "toolkit/localization/system_language.h"
#include "toolkit/saveddata/serializable_dictionary_fields.h"

namespace Vorn::Toolkit::Localization {

class LocaleDef : public Engine::Asset {
 public:
  using KeysDic = SerializableDictionary<std::string, std::string>;

  SystemLanguage language = SystemLanguage::Unknown;
  std::string languageCode;
  KeysDic keys;

  void Test();

  static void Reflect(Engine::Fields<LocaleDef>& f);
};

}  // namespace Vorn::Toolkit::Localization
