#pragma once
// Command-line options of the tiltcrush executable.

#include <cstdint>
#include <optional>
#include <string>

namespace Launcher {

struct Options {
  bool headless = false;
  int64_t frames = -1;  // -1: run until the game quits
  bool checkAssets = false;
  bool contentReport = false;  // the difficulty curve: every level played by the autopilot
  std::string assetsFolder;    // empty: the project's assets/
  std::string dataDir;         // empty: the platform's persistent data folder
  std::optional<int32_t> seed;
  bool autoplay = false;
  bool reportMemory = false;          // resident memory at the start and after the levels of --autoplay
  std::optional<int64_t> levels;      // none: one level headless, no end in the window
  std::optional<int64_t> startLevel;  // none: the player's saved level
  int64_t benchCrowd = 0;             // characters of the crowd benchmark; 0: no benchmark
  bool gather = false;                // the headless crowd benchmark also gathers what it would draw
  std::string screenshot;             // PNG of the window after the last of --frames; empty: none
  std::string sample;                 // a sample scene to show instead of the game ("ui"); empty: none
  int windowWidth = 540;
  int windowHeight = 960;
  bool help = false;
};

// Parses argv; on a bad option returns nothing and writes the reason to error.
std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& error);
const char* Usage();

}  // namespace Launcher
