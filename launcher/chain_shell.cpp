/*
 * Restarts play after each win or loss: the session's win and loss events only raise a flag, and
 * the per-frame call counts out the pause and then starts the next level, outside the event that
 * ended the last one.
 */
#include "launcher/chain_shell.h"

#include "app/app_controller.h"
#include "gameflow/core_controller.h"

namespace Launcher {

ChainShell::ChainShell(GameSession& session) : session_(session) {
  CoreController& core = session.Core();
  won_ = core.onGameWon.Add([this] { ended_ = true; });
  lost_ = core.onGameOver.Add([this] { ended_ = true; });
}

// Both listeners capture this, so they must come off here, while the session is still alive.
ChainShell::~ChainShell() {
  session_.Core().onGameWon.Remove(won_);
  session_.Core().onGameOver.Remove(lost_);
}

void ChainShell::Begin(int64_t startLevel) {
  ++started_;
  if (startLevel >= 0 || !session_.App()) {
    session_.StartLevel(startLevel >= 0 ? startLevel : session_.Core().CurrentLevelIdx());
  } else {
    session_.App()->Go();
  }
}

void ChainShell::AfterFrame(float seconds) {
  if (!ended_) return;
  sinceEnd_ += seconds;
  if (sinceEnd_ < kEndPause) return;
  ended_ = false;
  sinceEnd_ = 0;
  ++started_;
  if (AppController* app = session_.App()) {
    // Back to the menu, which warms up the player's level, and straight on.
    app->Quit();
    app->Go();
  } else {
    session_.StartLevel(session_.Core().CurrentLevelIdx());
  }
}

}  // namespace Launcher
