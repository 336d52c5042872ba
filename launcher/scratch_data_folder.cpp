/*
 * Construction makes a uniquely named directory and points the platform's data path at it;
 * destruction restores the remembered path, then deletes the tree, and does neither if no
 * directory was made.
 */
#include "launcher/scratch_data_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "engine/platform.h"

namespace Launcher {

ScratchDataFolder::ScratchDataFolder() : previous_(Engine::Platform::PersistentDataPath()) {
  std::error_code ec;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  std::string pattern = ((ec ? std::filesystem::path("/tmp") : temp) / "tiltcrush-scratch-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern then holds the real name.
  if (!::mkdtemp(pattern.data())) return;
  path_ = pattern;
  Engine::Platform::SetPersistentDataPath(path_);
}

ScratchDataFolder::~ScratchDataFolder() {
  if (path_.empty()) return;
  Engine::Platform::SetPersistentDataPath(previous_);
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace Launcher
