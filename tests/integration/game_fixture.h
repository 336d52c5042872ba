#pragma once
// The real game, headless, on the shipped assets and real physics: a session driven by scripted
// touches or by the autopilot.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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
  void TearDown() override {
    session_.reset();
    if (progression_) {
      progression_->initialSection = savedInitial_;
      progression_->finalSection = savedFinal_;
      progression_ = nullptr;
    }
  }

  Engine::AssetDatabase& Db() { return *db; }
  Launcher::GameSession& Start(Engine::TouchSource& source, int32_t seed = 7, bool render = false) {
    session_.reset();  // a new start is a new launch of the game
    session_ = std::make_unique<Launcher::GameSession>(
        *db, source, Launcher::SessionOptions{.seed = seed, .render = render});
    EXPECT_TRUE(session_->Ready());
    return *session_;
  }
  // Levels made of this one section only, for the rest of the test.
  Section* OnlySection(const std::string& path) {
    progression_ = db->Load<ProgressionDef>("Progression");
    savedInitial_ = progression_->initialSection;
    savedFinal_ = progression_->finalSection;
    progression_->initialSection = nullptr;
    progression_->finalSection = nullptr;
    Section* section = db->Load<Section>(path);
    EXPECT_NE(section, nullptr) << path;
    return section;
  }
  void PlayOnly(Launcher::GameSession& s, Section* section, int64_t levelIdx = 0) {
    s.Core().debugForcedLevel = {section};
    s.StartLevel(levelIdx);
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
  ProgressionDef* progression_ = nullptr;
  Engine::Ref<Section> savedInitial_;
  Engine::Ref<Section> savedFinal_;
};

}  // namespace TestSupport
