#pragma once
// What the operating system tells the game.
//
//   PersistentDataPath — $XDG_DATA_HOME/tiltcrush, else ~/.local/share/tiltcrush; the launcher's
//                        --data-dir replaces it (tests use a fresh temporary folder each)
//   DeviceLanguage     — from LC_ALL / LC_MESSAGES / LANG ("fr_FR.UTF-8" -> "fr")
//   IsDevelopmentBuild — development builds enable testers' keys and shortcuts

#include <string>

namespace Engine::Platform {

const std::string& PersistentDataPath();
void SetPersistentDataPath(std::string path);  // also reloads the preference store

std::string DeviceLanguage();
bool IsDevelopmentBuild();
void SetDevelopmentBuild(bool development);

}  // namespace Engine::Platform
