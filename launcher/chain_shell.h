#pragma once
// ChainShell: stands in for the menus until the game has its screens. It starts the level at
// once and, kEndPause seconds after a win or a loss, the player's next level (or the same one
// again), the way the menus' buttons would.

#include <cstdint>

#include "engine/event.h"
#include "launcher/game_session.h"

namespace Launcher {

class ChainShell {
 public:
  static constexpr float kEndPause = 2.5f;  // seconds the end of a level stays on screen

  explicit ChainShell(GameSession& session);
  ~ChainShell();
  ChainShell(const ChainShell&) = delete;
  ChainShell& operator=(const ChainShell&) = delete;

  // startLevel -1: the player's saved level, through the application.
  void Begin(int64_t startLevel);
  // After each frame, with the frame's seconds.
  void AfterFrame(float seconds);
  int LevelsStarted() const { return started_; }

 private:
  GameSession& session_;
  Engine::ListenerId won_ = 0;
  Engine::ListenerId lost_ = 0;
  bool ended_ = false;
  float sinceEnd_ = 0;
  int started_ = 0;
};

}  // namespace Launcher
