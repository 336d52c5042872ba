#pragma once
// The desktop game: the level chain played in a window, seen and heard.
//
//   RunWindowGame(options, db) — opens the window and plays until it closes, for
//                                options.frames frames or options.levels levels; 0 on
//                                success, 1 when the window or its renderer cannot start
//
// Until the game has its screens, a small shell stands in for the menus: the saved level
// starts at once, and a few seconds after a win or a loss the next level (or the same one
// again) starts. The window's close button ends the game; Escape is the back key, which goes
// to the menus. With a screenshot path the run uses the fixed frame step, so the picture is the
// same on every machine (still paced to the frame rate, so the sound keeps time), and writes
// the last frame. The UI sample shows its widgets over the level the game has warmed up,
// without starting it.

#include <cstdint>
#include <string>

#include "engine/assets.h"
#include "engine/window/window.h"

namespace Launcher {

struct WindowGameOptions {
  Engine::WindowOptions window;
  int64_t frames = -1;     // -1: until the window closes
  std::string screenshot;  // PNG of the last frame; empty: none
  bool autoplay = false;   // the autopilot plays instead of the mouse
  int32_t seed = 1;
  int64_t startLevel = -1;  // -1: the player's saved level
  int64_t levels = -1;      // stop once this many levels have ended; -1: never
  std::string sample;       // "ui": the UI sample over the level, which waits and is not played
};

int RunWindowGame(const WindowGameOptions& options, Engine::AssetDatabase& db);

}  // namespace Launcher
