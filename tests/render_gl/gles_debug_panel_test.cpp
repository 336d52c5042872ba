// The testers' panel as shipped (assets/ui/DebugPanel.json) through the OpenGL ES 3 backend, open
// and unlocked, then open behind its password. The frames are kept as PNG artefacts when
// TILTCRUSH_ARTIFACTS names a folder. Skips without a display unless TILTCRUSH_REQUIRE_GL is set.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/platform.h"
#include "engine/png_file.h"
#include "engine/render/camera.h"
#include "engine/render/gles/gles_backend.h"
#include "engine/render/renderer.h"
#include "engine/screen.h"
#include "engine/ui/rect_transform.h"
#include "render_gl/gl_context.h"
#include "support/shipped_assets.h"
#include "toolkit/localization/localization_manager.h"
#include "toolkit/ui/ui_debug_toggle.h"
#include "ui/ui_debug.h"

using namespace Engine;

namespace {

// Instantiates the shipped panel prefab in a bare scene, draws it offscreen at 360 by 640 and
// judges the result from the pixels read back. Each test calls Open first, which sets root_, then
// DrawFrame, which fills the buffer that Pixel and Light read. RectOf turns a path below root_
// into screen coordinates, so the checks follow the layout instead of fixed positions.
class GlesBackendDebugPanel : public TestSupport::ShippedAssetsTest {
 protected:
  void SetUp() override {
    gl_.Open(360, 640);
    // A skip or a fatal failure inside Open only leaves that function, so it has to be tested here
    // before the backend is used. renderer_ then stays null, which TearDown allows for.
    if (IsSkipped() || HasFatalFailure()) return;
    Screen::SetResolution(gl_.width, gl_.height);
    renderer_ = Renderer::Of(scene_);
    renderer_->SetBackend(gl_.backend.get());
    // A bright sky, so the panel's dark translucency shows against it.
    scene_.CreateGameObject("camera").AddComponent<Camera>().backgroundColor = {0.45f, 0.75f, 0.95f, 1};
    // The panel's captions come from the locales, in English here.
    auto& texts = scene_.CreateGameObject("Localization")
                      .AddComponent<Vorn::Toolkit::Localization::LocalizationManager>();
    texts.localesList = db->Load<Vorn::Toolkit::Localization::LocalesList>("locales/LocalesList");
    texts.SetLanguage(Vorn::Toolkit::Localization::SystemLanguage::English);
  }
  void TearDown() override {
    // The scene outlives this method, so its renderer must let go of the backend before the GL
    // context closes.
    if (renderer_) renderer_->SetBackend(nullptr);
    gl_.Close();
    // Open changes this process-wide flag; putting the compiled value back keeps one test from
    // affecting the next.
    Platform::SetDevelopmentBuild(TILTCRUSH_DEVELOPMENT_BUILD != 0);
  }

  // With device true the build counts as a release one, and the panel comes up behind its
  // password. The flag is set before the prefab is instantiated, so the new panel starts out under
  // it.
  Vorn::Toolkit::UI::UIDebugToggle& Open(bool device) {
    Platform::SetDevelopmentBuild(!device);
    const GameObject* source = db->Load<GameObject>("ui/DebugPanel");
    EXPECT_NE(source, nullptr);
    GameObject& panel = scene_.Instantiate(*source);
    root_ = &panel.Transform();
    auto* toggle = panel.GetComponent<Vorn::Toolkit::UI::UIDebugToggle>();
    EXPECT_NE(toggle, nullptr);
    toggle->SetEnabled(true);
    return *toggle;
  }
  void DrawFrame() {
    scene_.Frame(1.0f / 60);
    scene_.Frame(1.0f / 60);
    gl_.ReadBack();
  }
  const uint8_t* Pixel(int x, int y) const { return gl_.Pixel(x, y); }
  // A path that is not found records a failure and gives an empty rectangle, in which Light counts
  // 0.
  Rect RectOf(const std::string& path) {
    const Transform* t = root_ ? root_->Find(path) : nullptr;
    EXPECT_NE(t, nullptr) << path;
    return t ? t->GameObject().GetComponent<RectTransform>()->ScreenRect() : Rect{};
  }
  // Near-white pixels in a rectangle: the labels' glyphs.
  int Light(const Rect& r) const {
    int n = 0;
    // Both edges are truncated and the far one is excluded: y 10.6 with height 20 covers rows 10
    // to 29. Nothing is clamped, so the rectangle must lie within the frame.
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
        const uint8_t* p = Pixel(x, y);
        n += p[0] > 220 && p[1] > 220 && p[2] > 220 ? 1 : 0;
      }
    return n;
  }
  void KeepArtefact(const std::string& name) const { gl_.KeepArtefact(name); }

  Scene scene_;
  Renderer* renderer_ = nullptr;
  Transform* root_ = nullptr;

 private:
  TestSupport::GlContext gl_;
};

TEST_F(GlesBackendDebugPanel, UnlockedShowsEveryCommandOnADarkPanel) {
  Open(false);
  DrawFrame();
  KeepArtefact("debug_panel.png");
  const Rect panel = RectOf("Panel");
  const uint8_t* inside = Pixel(static_cast<int>(panel.x + 8), static_cast<int>(panel.y + 40));
  // The sky's own components add up to about 548 (115 + 191 + 242), far above this limit of 240.
  EXPECT_LT(inside[0] + inside[1] + inside[2], 3 * 80) << "the panel darkens what is behind it";
  // Blue is the sky's strongest channel, so what shows through is easiest to see there.
  EXPECT_GT(inside[2], 20) << "and lets a little of it through";
  for (const char* label : {"Panel/Title", "Panel/Restart/Label", "Panel/Locked/Reset/Label",
                            "Panel/Locked/LevelUp/Label", "Panel/Locked/Rich/Label"})
    EXPECT_GT(Light(RectOf(label)), 20) << label;
  const Rect reset = RectOf("Panel/Locked/Reset");
  // Sampled near the left edge, as a glyph of the label could cover the centre.
  const uint8_t* red = Pixel(static_cast<int>(reset.x + 6), static_cast<int>(reset.y + reset.height / 2));
  EXPECT_GT(red[0], 150);
  EXPECT_LT(red[1], 110);
}

TEST_F(GlesBackendDebugPanel, OnADeviceTheLockedCommandsWaitBehindThePassword) {
  Open(true);
  DrawFrame();
  KeepArtefact("debug_panel_password.png");
  EXPECT_GT(Light(RectOf("Panel/Password/Field")), 200) << "the field is light";
  EXPECT_GT(Light(RectOf("Panel/Restart/Label")), 20);
  const Rect rich = RectOf("Panel/Locked/Rich");
  // Zero cannot come from a missing element, because RectOf would already have failed the test.
  EXPECT_EQ(Light(rich), 0) << "the locked commands are not drawn";
}

TEST_F(GlesBackendDebugPanel, TheLevelBrowserListsItsResultsOverThePanel) {
  Open(false);
  auto* debug = root_->GameObject().GetComponent<UIDebug>();
  ASSERT_NE(debug, nullptr);
  debug->searchResultMenu->Show();
  for (const char* name : {"DEFAULT LEVELS", "easy_lines", "easy_circle", "bomb_field"})
    debug->AddSearchResult([] {}, name);
  DrawFrame();
  KeepArtefact("debug_panel_levels.png");
  const Engine::Transform& list = *debug->searchResultList;
  // Fatal, so the loop runs only when there is exactly one row per name added above.
  ASSERT_EQ(list.ChildCount(), 4);
  for (int i = 0; i < list.ChildCount(); ++i)
    EXPECT_GT(Light(list.GetChild(i)->GameObject().GetComponent<RectTransform>()->ScreenRect()), 20) << i;
}

}  // namespace
