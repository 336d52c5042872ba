/*
 * Keeps the preferences as one JSON document in memory, with a section per value type, and mirrors
 * it to a file. The first access reads the file through Loaded; getters then work from memory,
 * while each change rewrites the whole file through Save. Reload only marks the store as unread,
 * so the next access reads whatever folder is current by then.
 */
#include "engine/prefs.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/json_read.h"
#include "engine/log.h"
#include "engine/platform.h"

namespace Engine {
namespace {
using Json = nlohmann::json;

// A few keys of settings and cohorts; anything near this size is not ours.
constexpr std::size_t kMaxPrefsBytes = std::size_t{1} << 20;

struct Store {
  bool loaded = false;
  // {"ints": {...}, "floats": {...}, "strings": {...}}: the type of a key survives a restart.
  Json data = Json{{"ints", Json::object()}, {"floats", Json::object()}, {"strings", Json::object()}};
};

Store& S() {
  static Store store;
  return store;
}

Json EmptyData() {
  return Json{{"ints", Json::object()}, {"floats", Json::object()}, {"strings", Json::object()}};
}

Store& Loaded() {
  Store& s = S();
  if (s.loaded) return s;
  // Set before the read, so a missing or damaged file is tried once and not again on each access.
  // The early returns below leave three empty sections, which the accessors rely on.
  s.loaded = true;
  s.data = EmptyData();
  std::string text;
  std::string why;
  const auto status = Files::ReadAllText(PlayerPrefs::FilePath(), text, kMaxPrefsBytes, &why);
  if (status == Files::ReadStatus::Missing) return s;
  if (status != Files::ReadStatus::Ok) {
    Log::Warning("Preferences file cannot be read, starting with empty preferences: " +
                 PlayerPrefs::FilePath() + (why.empty() ? "" : " (" + why + ")"));
    return s;
  }
  Json parsed;
  JsonError error;
  if (!ParseJson(text, parsed, error) || !parsed.is_object()) {
    Log::Warning("Preferences file is damaged, starting with empty preferences: " + PlayerPrefs::FilePath());
    return s;
  }
  // Takes over only known sections that are objects, so lookups and erasures on them stay valid.
  // The values inside are not checked here; the getters do that.
  for (const char* section : {"ints", "floats", "strings"})
    if (parsed.contains(section) && parsed[section].is_object()) s.data[section] = parsed[section];
  return s;
}

void Erase(const std::string& key) {
  for (const char* section : {"ints", "floats", "strings"}) Loaded().data[section].erase(key);
}

template <class V>
void Set(const char* section, const std::string& key, const V& value) {
  // Clearing the key from all sections keeps it to one type: SetInt("a", 1) after SetString("a",
  // "x") leaves "a" in ints alone.
  Erase(key);
  Loaded().data[section][key] = value;
  PlayerPrefs::Save();
}
}  // namespace

std::string PlayerPrefs::FilePath() {
  return Platform::PersistentDataPath() + "/prefs.json";
}

void PlayerPrefs::Reload() {
  S().loaded = false;
  S().data = EmptyData();
}

int32_t PlayerPrefs::GetInt(const std::string& key, int32_t defaultValue) {
  const Json& ints = Loaded().data["ints"];
  auto it = ints.find(key);
  if (it == ints.end() || !it->is_number_integer()) return defaultValue;
  // A hand-edited file may hold any integer; one that no int32_t holds is not ours.
  if (it->is_number_unsigned()) {
    const auto v = it->get<uint64_t>();
    return v <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) ? static_cast<int32_t>(v)
                                                                           : defaultValue;
  }
  const auto v = it->get<int64_t>();
  return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()
             ? static_cast<int32_t>(v)
             : defaultValue;
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  const Json& floats = Loaded().data["floats"];
  auto it = floats.find(key);
  // Any number is accepted, so a hand-written 2 reads as 2.0.
  if (it == floats.end() || !it->is_number()) return defaultValue;
  const double v = it->get<double>();
  // The range is checked as double because converting a value too large for float is undefined;
  // 1e300 gives the default, and so does NaN, which fails the comparison.
  return std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max()) ? static_cast<float>(v)
                                                                                : defaultValue;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  const Json& strings = Loaded().data["strings"];
  auto it = strings.find(key);
  return it != strings.end() && it->is_string() ? it->get<std::string>() : defaultValue;
}

void PlayerPrefs::SetInt(const std::string& key, int32_t value) {
  Set("ints", key, value);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
  Set("floats", key, value);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  Set("strings", key, value);
}

// Ignores the type, so this can be true for a key whose GetInt still gives the default.
bool PlayerPrefs::HasKey(const std::string& key) {
  for (const char* section : {"ints", "floats", "strings"})
    if (Loaded().data[section].contains(key)) return true;
  return false;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
  Erase(key);
  Save();
}

void PlayerPrefs::DeleteAll() {
  Loaded().data = EmptyData();
  Save();
}

void PlayerPrefs::Save() {
  // The change stays in memory and is lost when the game ends.
  if (!Platform::PersistentDataWritable()) return;  // another game holds the folder
  std::string error;
  // The written hook runs only after a successful write, so a failed save is never announced as
  // done.
  if (!Files::WriteAllTextAtomic(FilePath(), Loaded().data.dump(2), &error))
    Log::Error("Preferences could not be saved: " + error);
  else
    Platform::PersistentDataWritten();
}

}  // namespace Engine
