#pragma once
// ScratchDataFolder: while it lives, saved progress and preferences go to a new empty folder of
// its own, removed with it, and the data folder before it comes back after. For whatever plays
// levels without a player (asset checks, benchmarks): they must neither move the player's
// saved level nor be measured on it.

#include <string>

namespace Launcher {

class ScratchDataFolder {
 public:
  ScratchDataFolder();
  ~ScratchDataFolder();
  ScratchDataFolder(const ScratchDataFolder&) = delete;
  ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;

  // Empty when no folder could be made: the data stays where it was.
  const std::string& Path() const { return path_; }

 private:
  std::string previous_;
  std::string path_;
};

}  // namespace Launcher
