// A crowd section as a player sees it, through the OpenGL ES 3 backend: in three ambiances,
// before and after a bomb, on a 9:16 and a 9:19.5 screen. The frames are kept as PNG artefacts
// when TILTCRUSH_ARTIFACTS names a folder. Skips without a display unless TILTCRUSH_REQUIRE_GL
// is set.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/ai.h"
#include "actors/player.h"
#include "ambiance/ambiance_controller.h"
#include "engine/engine.h"
#include "engine/platform.h"
#include "engine/screen.h"
#include "engine/scripted_touches.h"
#include "gameflow/core_controller.h"
#include "launcher/game_session.h"
#include "render_gl/gl_context.h"
#include "support/shipped_assets.h"
#include "support/temp_dir.h"

namespace {

struct Shape {
  const char* name;
  int width, height;
};

class GlesBackendContent : public TestSupport::ShippedAssetsTest,
                           public ::testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override {
    Engine::Platform::SetPersistentDataPath(data_.Path());
    gl_.Open(GetParam().width, GetParam().height);
    if (IsSkipped() || HasFatalFailure()) return;
    Engine::Screen::SetResolution(gl_.width, gl_.height);
  }
  void TearDown() override {
    session_.reset();
    gl_.Close();
    Engine::Screen::SetResolution(Engine::Screen::kDefaultWidth, Engine::Screen::kDefaultHeight);
  }

  // The share of pixels that differ (by more than a sixth on some channel) between two frames.
  static double Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size() || a.empty()) return 1.0;
    int64_t changed = 0;
    for (std::size_t i = 0; i < a.size(); i += 4)
      for (std::size_t c = 0; c < 3; ++c)
        if (std::abs(int{a[i + c]} - int{b[i + c]}) > 42) {
          ++changed;
          break;
        }
    return static_cast<double>(changed) / static_cast<double>(a.size() / 4);
  }

  TestSupport::TempDir data_;
  TestSupport::GlContext gl_;
  Engine::ScriptedTouches touches_;
  std::unique_ptr<Launcher::GameSession> session_;
};

// The ball rolls onto a bomb of a crowd section: the blast crushes dozens, and the frame after
// it shows them changed where they stood.
TEST_P(GlesBackendContent, ACrowdSectionBeforeAndAfterABombInThreeAmbiances) {
  for (const char* name : {"Meadow", "Night", "Candy"}) {
    Launcher::SessionOptions options;
    options.seed = 7;
    options.render = true;
    options.renderBackend = gl_.backend.get();
    options.onlySection = "sections/medium_bomb";
    session_ = std::make_unique<Launcher::GameSession>(*db, touches_, options);
    ASSERT_TRUE(session_->Ready());
    Engine::Screen::SetResolution(gl_.width, gl_.height);  // the session starts on a phone's screen
    session_->StartLevel(0);
    auto* ambiance = db->Load<Ambiance::AmbianceDef>(std::string("ambiance/list/") + name);
    ASSERT_NE(ambiance, nullptr);
    Ambiance::AmbianceController::Instance()->ForceAmbiance(ambiance);
    for (int i = 0; i < 5; ++i) session_->Step();
    gl_.ReadBack();
    const std::string prefix = std::string("content_") + name + "_" + GetParam().name;
    gl_.KeepArtefact(prefix + "_before_bomb.png");
    const std::vector<uint8_t> before = gl_.pixels;

    CoreController& core = session_->Core();
    std::vector<Bomb*> bombs;
    core.CurrentSection()->GameObject().GetComponentsInChildren(bombs);
    ASSERT_FALSE(bombs.empty());
    core.CurrentPlayer()->Transform().SetPosition(bombs.front()->Transform().Position() +
                                                  Engine::Vector3(0, 0.6f, 0));
    // Two seconds of game time in long frames: the blast's farthest victims fall after 1.7 s.
    for (int i = 0; i < 20; ++i) session_->Step(0.1f);
    gl_.ReadBack();
    gl_.KeepArtefact(prefix + "_after_bomb.png");
    EXPECT_GE(core.AiKilled(), 30) << name;
    EXPECT_GT(Changed(before, gl_.pixels), 0.01) << name;
    session_.reset();
  }
}

INSTANTIATE_TEST_SUITE_P(GlesBackendScreens, GlesBackendContent,
                         ::testing::Values(Shape{"9x16", 360, 640}, Shape{"9x19.5", 360, 780}),
                         [](const auto& shape) {
                           return std::string(shape.param.width * 16 == shape.param.height * 9 ? "Tall"
                                                                                               : "Taller");
                         });

}  // namespace
