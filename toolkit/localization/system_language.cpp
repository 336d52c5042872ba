/*
 * Converts between language values, their names and device codes with two constant tables. Names
 * are found by position, the enum's number being the row, while codes are found by scanning. The
 * device's string takes the same path as any other code, so its case and region do not matter.
 */
#include "toolkit/localization/system_language.h"

#include <cctype>

#include "engine/platform.h"

namespace Vorn::Toolkit::Localization {

namespace {
using enum SystemLanguage;

// One row per code, so several codes can share a language. Codes must be lower case and hold no
// separator, because the input is lowered and cut before it is compared.
struct CodeEntry {
  std::string_view code;
  SystemLanguage language;
};

// ISO 639-1 codes, then the retired ones ("iw", "in") that older systems still report.
constexpr CodeEntry kCodes[] = {
    {"af", Afrikaans},
    {"ar", Arabic},
    {"eu", Basque},
    {"be", Belarusian},
    {"bg", Bulgarian},
    {"ca", Catalan},
    {"zh", ChineseSimplified},
    {"cs", Czech},
    {"da", Danish},
    {"nl", Dutch},
    {"en", English},
    {"et", Estonian},
    {"fo", Faroese},
    {"fi", Finnish},
    {"fr", French},
    {"de", German},
    {"el", Greek},
    {"he", Hebrew},
    {"hu", Hungarian},
    {"is", Icelandic},
    {"id", Indonesian},
    {"it", Italian},
    {"ja", Japanese},
    {"ko", Korean},
    {"lv", Latvian},
    {"lt", Lithuanian},
    {"no", Norwegian},
    {"nb", Norwegian},
    {"nn", Norwegian},
    {"pl", Polish},
    {"pt", Portuguese},
    {"ro", Romanian},
    {"ru", Russian},
    {"sh", SerboCroatian},
    {"sr", SerboCroatian},
    {"hr", SerboCroatian},
    {"bs", SerboCroatian},
    {"sk", Slovak},
    {"sl", Slovenian},
    {"es", Spanish},
    {"sv", Swedish},
    {"th", Thai},
    {"tr", Turkish},
    {"uk", Ukrainian},
    {"vi", Vietnamese},
    {"iw", Hebrew},
    {"in", Indonesian},
};
}  // namespace

// Row order must follow the enum, because SystemLanguageName uses the number as an index: French
// is 14 and sits in row 14. A row added or moved out of step would shift the names after it. The
// table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<std::pair<std::string_view, SystemLanguage>>& SystemLanguageNames() {
  static const std::vector<std::pair<std::string_view, SystemLanguage>> names = {
      {"Afrikaans", Afrikaans},
      {"Arabic", Arabic},
      {"Basque", Basque},
      {"Belarusian", Belarusian},
      {"Bulgarian", Bulgarian},
      {"Catalan", Catalan},
      {"Chinese", Chinese},
      {"Czech", Czech},
      {"Danish", Danish},
      {"Dutch", Dutch},
      {"English", English},
      {"Estonian", Estonian},
      {"Faroese", Faroese},
      {"Finnish", Finnish},
      {"French", French},
      {"German", German},
      {"Greek", Greek},
      {"Hebrew", Hebrew},
      {"Hungarian", Hungarian},
      {"Icelandic", Icelandic},
      {"Indonesian", Indonesian},
      {"Italian", Italian},
      {"Japanese", Japanese},
      {"Korean", Korean},
      {"Latvian", Latvian},
      {"Lithuanian", Lithuanian},
      {"Norwegian", Norwegian},
      {"Polish", Polish},
      {"Portuguese", Portuguese},
      {"Romanian", Romanian},
      {"Russian", Russian},
      {"SerboCroatian", SerboCroatian},
      {"Slovak", Slovak},
      {"Slovenian", Slovenian},
      {"Spanish", Spanish},
      {"Swedish", Swedish},
      {"Thai", Thai},
      {"Turkish", Turkish},
      {"Ukrainian", Ukrainian},
      {"Vietnamese", Vietnamese},
      {"ChineseSimplified", ChineseSimplified},
      {"ChineseTraditional", ChineseTraditional},
      {"Unknown", Unknown},
  };
  return names;
}

std::string SystemLanguageName(SystemLanguage language) {
  const auto& names = SystemLanguageNames();
  // The table has rows 0 to 42, so 42 gives "Unknown" and 43 falls outside and prints as "43".
  const auto index = static_cast<std::size_t>(language);
  // A value outside the list (a number typed into an asset) prints as that number.
  if (static_cast<int32_t>(language) < 0 || index >= names.size())
    return std::to_string(static_cast<int32_t>(language));
  return std::string(names[index].first);
}

// The language part is compared whole: "pt_BR" becomes "pt" and gives Portuguese, while "fil"
// gives Unknown rather than matching "fi". An empty code, or one that starts with a separator,
// also gives Unknown.
SystemLanguage SystemLanguageFromCode(std::string_view code) {
  std::string lower;
  lower.reserve(code.size());
  for (char c : code) {
    // Script, region and encoding are all dropped here, so "zh-Hant" gives ChineseSimplified;
    // ChineseTraditional is never a result of this function.
    if (c == '-' || c == '_' || c == '.' || c == '@') break;
    // The cast to unsigned char matters: std::tolower is undefined for negative values other than
    // EOF, which a plain char can hold for non-ASCII bytes.
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  for (const CodeEntry& entry : kCodes)
    if (entry.code == lower) return entry.language;
  return Unknown;
}

// Nothing is cached, so each call asks the platform again.
SystemLanguage DeviceSystemLanguage() {
  return SystemLanguageFromCode(Engine::Platform::DeviceLanguage());
}

}  // namespace Vorn::Toolkit::Localization
