#include "engine/prefs.h"

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/platform.h"

namespace Engine {
namespace {
using Json = nlohmann::json;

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
  s.loaded = true;
  s.data = EmptyData();
  std::string text;
  const auto status = Files::ReadAllText(PlayerPrefs::FilePath(), text);
  if (status == Files::ReadStatus::Missing) return s;
  if (status != Files::ReadStatus::Ok) {
    Log::Warning("Preferences file cannot be read, starting with empty preferences: " +
                 PlayerPrefs::FilePath());
    return s;
  }
  Json parsed = Json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    Log::Warning("Preferences file is damaged, starting with empty preferences: " + PlayerPrefs::FilePath());
    return s;
  }
  for (const char* section : {"ints", "floats", "strings"})
    if (parsed.contains(section) && parsed[section].is_object()) s.data[section] = parsed[section];
  return s;
}

void Erase(const std::string& key) {
  for (const char* section : {"ints", "floats", "strings"}) Loaded().data[section].erase(key);
}

template <class V>
void Set(const char* section, const std::string& key, const V& value) {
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
  return it != ints.end() && it->is_number_integer() ? it->get<int32_t>() : defaultValue;
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  const Json& floats = Loaded().data["floats"];
  auto it = floats.find(key);
  return it != floats.end() && it->is_number() ? it->get<float>() : defaultValue;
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
  std::string error;
  if (!Files::WriteAllTextAtomic(FilePath(), Loaded().data.dump(2), &error))
    Log::Error("Preferences could not be saved: " + error);
  else
    Platform::PersistentDataWritten();
}

}  // namespace Engine
