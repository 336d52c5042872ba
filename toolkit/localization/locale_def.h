#pragma once
// LocaleDef: the translations of one language, a data asset.
//
//   language     — the device language this locale serves
//   languageCode — the short code shown on the debug language buttons ("fr")
//   keys         — KeysDic: translation key to translated text
//   Test()       — authoring action: make this the manager's current locale
//
// KeysDic keeps its entries in file order and is written in the asset as two parallel lists,
//   "keys": {"keys": ["play", "retry"], "values": ["Play", "Retry"]}
// the same persisted form as the saved record's self-persisting dictionary, so the two can
// share one implementation later. Lists of different lengths leave the table empty; a repeated
// key keeps its first text. Both are reported as problems of the asset file.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/asset.h"
#include "engine/reflect.h"
#include "toolkit/localization/system_language.h"

namespace Vorn::Toolkit::Localization {

class LocaleDef : public Engine::Asset {
 public:
  class KeysDic {
   public:
    using Entry = std::pair<std::string, std::string>;

    // The translation of key, or null when the table lacks it.
    const std::string* Find(std::string_view key) const;
    bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }
    int Count() const { return static_cast<int>(entries_.size()); }
    // In the order keys first entered the table (file order after a load).
    const std::vector<Entry>& Entries() const { return entries_; }

    // Replaces the text of a present key; a new key goes after all others.
    void Set(std::string key, std::string value);
    void Clear();

    // Pours the two persisted lists into the table. Returns false and names the fault in error
    // when the lists differ in length (table left empty) or repeat a key (first one kept).
    bool Assign(const std::vector<std::string>& keyList, const std::vector<std::string>& values,
                std::string& error);

   private:
    std::vector<Entry> entries_;
    std::map<std::string, std::size_t, std::less<>> index_;
  };

  SystemLanguage language = SystemLanguage::Unknown;
  std::string languageCode;
  KeysDic keys;

  void Test();

  // Out of line: the table's field reader below must be declared before the fields are listed.
  static void Reflect(Engine::Fields<LocaleDef>& f);
};

}  // namespace Vorn::Toolkit::Localization

// Reads and copies the two-list form of a locale table.
template <>
struct Engine::FieldTraits<Vorn::Toolkit::Localization::LocaleDef::KeysDic> {
  using KeysDic = Vorn::Toolkit::Localization::LocaleDef::KeysDic;
  static void Read(const Json& j, KeysDic& v, ReadContext& ctx);
  static void Copy(KeysDic& d, const KeysDic& s, const CloneMap&) { d = s; }
};
