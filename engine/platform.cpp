#include "engine/platform.h"

#include <cstdlib>

#include "engine/files.h"
#include "engine/prefs.h"

namespace Engine::Platform {
namespace {
std::string DefaultDataPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/tiltcrush";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/tiltcrush";
  return ".tiltcrush";
}

std::string& DataPath() {
  static std::string path = DefaultDataPath();
  return path;
}

bool& Development() {
  static bool development = TILTCRUSH_DEVELOPMENT_BUILD != 0;
  return development;
}
}  // namespace

const std::string& PersistentDataPath() {
  Files::CreateDirectories(DataPath());
  return DataPath();
}

void SetPersistentDataPath(std::string path) {
  DataPath() = std::move(path);
  Files::CreateDirectories(DataPath());
  PlayerPrefs::Reload();
}

std::string DeviceLanguage() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (!v || !*v) continue;
    std::string s(v);
    if (s == "C" || s == "POSIX" || s.rfind("C.", 0) == 0) return "en";
    const auto end = s.find_first_of("_.@");
    return s.substr(0, end);
  }
  return "en";
}

bool IsDevelopmentBuild() {
  return Development();
}
void SetDevelopmentBuild(bool development) {
  Development() = development;
}

}  // namespace Engine::Platform
