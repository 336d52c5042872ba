// The game as shipped through the OpenGL ES 3 backend with the new-look rewarded video up: the
// test ad panel over the main menu and the level. The frame is kept as test_ad.png when
// TILTCRUSH_ARTIFACTS names a folder. Skips without a display unless TILTCRUSH_REQUIRE_GL is set.

#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/platform.h"
#include "engine/screen.h"
#include "engine/scripted_touches.h"
#include "engine/ui/rect_transform.h"
#include "launcher/game_session.h"
#include "render_gl/gl_context.h"
#include "services/corva_ads_view.h"
#include "support/shipped_assets.h"
#include "support/temp_dir.h"
#include "ui/ui_root_controller.h"

namespace {

class GlesBackendTestAd : public TestSupport::ShippedAssetsTest {
 protected:
  void SetUp() override {
    gl_.Open(360, 640);
    if (IsSkipped() || HasFatalFailure()) return;
    Engine::Platform::SetPersistentDataPath(data_.Path());
    session_ = std::make_unique<Launcher::GameSession>(
        *db, touches_,
        Launcher::SessionOptions{.seed = 3, .render = true, .renderBackend = gl_.backend.get()});
    Engine::Screen::SetResolution(gl_.width, gl_.height);  // the screen belongs to the session's scene
  }
  void TearDown() override {
    session_.reset();
    gl_.Close();
  }
  // Long frames: each one is drawn, and only the time they add up to matters here.
  void Seconds(float seconds) {
    for (float t = 0; t < seconds; t += 0.05f) session_->Step(0.05f);
  }

  TestSupport::GlContext gl_;
  TestSupport::TempDir data_;
  Engine::ScriptedTouches touches_;
  std::unique_ptr<Launcher::GameSession> session_;
};

TEST_F(GlesBackendTestAd, TheRewardedTestAdCoversTheGameWithItsTitleAndGauge) {
  Seconds(2.5f);  // the ads start and load
  const auto* root = session_->Scene().FindObjectOfType<UIRootController>();
  ASSERT_NE(root, nullptr);
  Engine::Transform* button = root->mainMenu->Transform().Find("NewLook");
  ASSERT_NE(button, nullptr);
  const Engine::Rect r = button->GameObject().GetComponent<Engine::RectTransform>()->ScreenRect();
  touches_.Script().Press({r.x + r.width / 2, r.y + r.height / 2}).Hold(2).Release();
  Seconds(3.3f);  // into the video: the gauge is a little under half full
  const auto* ad = Corva::CorvaAdsView::Instance()->rewarded.Get();
  ASSERT_TRUE(ad && ad->GameObject().ActiveInHierarchy());
  gl_.ReadBack();
  gl_.KeepArtefact("test_ad.png");

  const auto rectOf = [&](const char* path) {
    return ad->Transform().Find(path)->GameObject().GetComponent<Engine::RectTransform>()->ScreenRect();
  };
  const uint8_t* corner = gl_.Pixel(4, gl_.height - 4);
  EXPECT_LT(corner[0] + corner[1] + corner[2], 3 * 40) << "the panel covers the game";
  const Engine::Rect gauge = rectOf("Gauge");
  const uint8_t* filled =
      gl_.Pixel(static_cast<int>(gauge.x + gauge.width * 0.1f), static_cast<int>(gauge.y + gauge.height / 2));
  EXPECT_GT(filled[1], 150) << "the watched part of the gauge is green";
  EXPECT_GT(filled[1], filled[0] + 40);
  const uint8_t* left =
      gl_.Pixel(static_cast<int>(gauge.x + gauge.width * 0.9f), static_cast<int>(gauge.y + gauge.height / 2));
  EXPECT_LT(left[1], 120) << "what is left to watch is not";
  int lit = 0;
  const Engine::Rect title = rectOf("Title");
  for (int y = static_cast<int>(title.y); y < static_cast<int>(title.y + title.height); ++y)
    for (int x = static_cast<int>(title.x); x < static_cast<int>(title.x + title.width); ++x)
      lit += gl_.Pixel(x, y)[1] > 150;
  EXPECT_GT(lit, 50) << "the title is written";
}

}  // namespace
