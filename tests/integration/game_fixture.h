#pragma once
// The real game, headless, on the shipped assets and real physics: a session driven by scripted
// touches or by the autopilot.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/ai.h"
#include "actors/player.h"
#include "actors/rotating_level.h"
#include "engine/engine.h"
#include "engine/platform.h"
#include "engine/scripted_touches.h"
#include "gameflow/core_controller.h"
#include "launcher/autopilot.h"
#include "launcher/game_session.h"
#include "launcher/register_all.h"
#include "support/shipped_assets.h"
#include "support/temp_dir.h"

namespace TestSupport {

class GameFixture : public ShippedAssetsTest {
 protected:
  void SetUp() override { Engine::Platform::SetPersistentDataPath(dataDir_.Path()); }
  void TearDown() override { session_.reset(); }

  Engine::AssetDatabase& Db() { return *db; }
  Launcher::GameSession& Start(Engine::TouchSource& source, int32_t seed = 7, bool render = false) {
    return Start(source, Launcher::SessionOptions{.seed = seed, .render = render});
  }
  Launcher::GameSession& Start(Engine::TouchSource& source, Launcher::SessionOptions options) {
    session_.reset();  // a new start is a new launch of the game
    session_ = std::make_unique<Launcher::GameSession>(*db, source, std::move(options));
    EXPECT_TRUE(session_->Ready());
    return *session_;
  }
  // A launch whose every level is the section at path alone.
  Launcher::GameSession& StartAlone(Engine::TouchSource& source, const std::string& path,
                                    bool render = false) {
    return Start(source, Launcher::SessionOptions{.seed = 7, .render = render, .onlySection = path});
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) session_->Step();
  }
  Launcher::GameSession& Session() { return *session_; }
  CoreController& Core() { return session_->Core(); }
  Player& ThePlayer() { return *Core().CurrentPlayer(); }

 private:
  TempDir dataDir_;  // each test starts as a first launch
  std::unique_ptr<Launcher::GameSession> session_;
};

}  // namespace TestSupport
