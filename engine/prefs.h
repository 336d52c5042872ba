#pragma once
// The key-value preference store: integers, floats and strings under string keys, kept as
// prefs.json in the persistent data folder. Every change is written at once, atomically, so a
// crash never loses or corrupts the store. A key holds one type; reading it as another type
// gives the default.

#include <string>

namespace Engine {

class PlayerPrefs {
 public:
  static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
  static void SetInt(const std::string& key, int32_t value);
  static float GetFloat(const std::string& key, float defaultValue = 0);
  static void SetFloat(const std::string& key, float value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void Save();

  static std::string FilePath();
  // Forgets what is in memory and reads the file again (after the data folder changed).
  static void Reload();
};

}  // namespace Engine
