// Every screen of the game as a player reaches it, drawn through the OpenGL ES 3 backend over the
// real game in English and in Japanese: main menu, game, victory, game over, settings and the
// testers' panel. Each picture is kept as a PNG artefact when TILTCRUSH_ARTIFACTS names a folder,
// and checked for its texts (every label laid out whole, with no missing glyph, and its glyphs
// drawn inside its rectangle) and for the colours that make the screen recognisable. The game
// runs headless until the screen is up; only the frames that make the picture are drawn.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/score_controller.h"
#include "engine/engine.h"
#include "engine/platform.h"
#include "engine/render/renderer.h"
#include "engine/screen.h"
#include "engine/scripted_touches.h"
#include "engine/text.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "gameflow/core_controller.h"
#include "integration/game_fixture.h"
#include "render_gl/gl_context.h"
#include "services/tavo.h"
#include "toolkit/localization/localization_manager.h"
#include "toolkit/ui/ui_debug_toggle.h"
#include "toolkit/ui/version_data.h"
#include "ui/ui_root_controller.h"
#include "ui/ui_screens.h"

namespace {

using Engine::Rect;

// How the players' screens tell themselves apart: a colour family, not a value, so a designer's
// shade of green is still the play button's green.
enum class Hue { Green, Gold, Warm, Orange, Red, Pink, Blue, Dark, White };

const char* HueName(Hue hue) {
  switch (hue) {
    case Hue::Green:
      return "green";
    case Hue::Gold:
      return "gold";
    case Hue::Warm:
      return "warm";
    case Hue::Orange:
      return "orange";
    case Hue::Red:
      return "red";
    case Hue::Pink:
      return "pink";
    case Hue::Blue:
      return "blue";
    case Hue::Dark:
      return "dark";
    case Hue::White:
      return "white";
  }
  return "?";
}

bool IsHue(const uint8_t* p, Hue hue) {
  const int r = p[0], g = p[1], b = p[2];
  switch (hue) {
    case Hue::Green:
      return g > r + 50 && g > b + 50;
    case Hue::Gold:
      return r > 200 && g > 150 && b < 120 && r >= g;
    case Hue::Warm:
      return r > 160 && g > 110 && r > b + 70;
    case Hue::Orange:
      return r > 200 && g > 80 && g < 170 && b < 100;
    case Hue::Red:
      return r > 150 && g < 110 && b < 110;
    case Hue::Pink:
      return r > 220 && g < 130 && b > 100 && b < 190;
    case Hue::Blue:
      return b > r + 50 && b > g + 20;
    case Hue::Dark:
      return r + g + b < 3 * 70;
    case Hue::White:
      return r > 225 && g > 225 && b > 225;
  }
  return false;
}

enum class ShownScreen { MainMenu, Game, Victory, GameOver, Settings, DebugPanel };

const char* ScreenName(ShownScreen screen) {
  switch (screen) {
    case ShownScreen::MainMenu:
      return "main_menu";
    case ShownScreen::Game:
      return "game";
    case ShownScreen::Victory:
      return "victory";
    case ShownScreen::GameOver:
      return "game_over";
    case ShownScreen::Settings:
      return "settings";
    case ShownScreen::DebugPanel:
      return "debug_panel";
  }
  return "?";
}

// A spot of an image that must show its colour family: x and y are shares of its rectangle.
struct KeyColour {
  const char* image;
  Hue hue;
  float x = 0.5f;
  float y = 0.5f;
};

// A label below the screen's root; a version line must also carry the build's version, and a
// label with a key must say that key's text in the language in use.
struct Label {
  const char* path;
  bool showsVersion = false;
  const char* key = nullptr;
};

// A share of an element's rectangle ("" for the whole screen) that must show a colour family:
// for what is drawn in many small or blended pieces.
struct HueShare {
  const char* image;
  Hue hue;
  float atLeast;
};

struct ScreenCase {
  ShownScreen screen;
  const char* language;  // as the device would report it
  std::vector<Label> labels;
  std::vector<KeyColour> colours;
  std::vector<HueShare> shares = {};
};

std::string CaseName(const ::testing::TestParamInfo<ScreenCase>& info) {
  return std::string(ScreenName(info.param.screen)) + "_" + info.param.language;
}

void PrintTo(const ScreenCase& c, std::ostream* os) {
  *os << ScreenName(c.screen) << " in " << c.language;
}

std::vector<ScreenCase> Cases() {
  const std::vector<Label> mainMenu = {
      {"Level"}, {"Best"}, {"Play/Label"}, {"TapToPlay"}, {"SettingsButton/Label"}, {"Version", true}};
  const std::vector<Label> game = {{"Level"}, {"Score"}};
  const std::vector<Label> victory = {{"Title"}, {"Level"}, {"Score"}, {"Best"}, {"Continue/Label"}};
  const std::vector<Label> gameOver = {{"Title"}, {"Level"}, {"Score"}, {"Retry/Label"}};
  const std::vector<Label> settings = {{"Panel/Title"},
                                       {"Panel/Vibration/Label"},
                                       {"Panel/Sound/Label"},
                                       {"Panel/Privacy/Label"},
                                       {"Panel/Close/Label", false, "close"},
                                       {"Panel/Version", true}};
  const std::vector<Label> debug = {{"Panel/Title"},
                                    {"Panel/Infos", true},
                                    {"Panel/Restart/Label"},
                                    {"Panel/Quit/Label"},
                                    {"Panel/OpenLevels/Label"},
                                    {"Panel/HideUI/Label"},
                                    {"Panel/Locked/Reset/Label"},
                                    {"Panel/Locked/LevelUp/Label"},
                                    {"Panel/Locked/Rich/Label"},
                                    {"Panel/Locked/Poor/Label"}};
  std::vector<ScreenCase> cases;
  for (const char* language : {"en", "ja"}) {
    cases.push_back({ShownScreen::MainMenu, language, mainMenu, {{"Play", Hue::Green, 0.02f}}});
    cases.push_back({ShownScreen::Game,
                     language,
                     game,
                     {{"Bar/Fill", Hue::Gold, 0.05f}, {"LevelBadge", Hue::Gold, 0.5f, 0.12f}}});
    // The glow behind the title, and the confetti (its pink pieces) over the screen.
    cases.push_back({ShownScreen::Victory,
                     language,
                     victory,
                     {{"Continue", Hue::Green, 0.02f}},
                     {{"Burst", Hue::Warm, 0.3f}, {"", Hue::Pink, 0.0005f}}});
    cases.push_back({ShownScreen::GameOver, language, gameOver, {{"Retry", Hue::Orange, 0.02f}}});
    cases.push_back({ShownScreen::Settings,
                     language,
                     settings,
                     {{"Panel", Hue::Blue, 0.5f, 0.97f}, {"Panel/Vibration/On", Hue::Green}}});
    cases.push_back({ShownScreen::DebugPanel,
                     language,
                     debug,
                     {{"Panel", Hue::Dark, 0.02f, 0.05f}, {"Panel/Locked/Reset", Hue::Red, 0.02f}}});
  }
  return cases;
}

// Services that answer at once, with consent applying, so the settings show their privacy button.
struct ConsentingTavo : VORN::ImmediateTavo {
  void RequestGdprApplicability(std::function<void(bool)> answer) override { answer(true); }
};

class GlesBackendScreens : public TestSupport::GameFixture, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    gl_.Open(540, 960);
    if (IsSkipped() || HasFatalFailure()) return;
    VORN::MetaTavo::Use(&services_);
    if (const char* lc = std::getenv("LC_ALL")) savedLanguage_ = lc;
    // The language the localization picks for the device when the game starts.
    setenv("LC_ALL", GetParam().language, 1);
  }
  void TearDown() override {
    if (savedLanguage_) {
      setenv("LC_ALL", savedLanguage_->c_str(), 1);
    } else {
      unsetenv("LC_ALL");
    }
    if (renderer_) renderer_->SetBackend(nullptr);
    GameFixture::TearDown();
    VORN::MetaTavo::Use(nullptr);
    gl_.Close();
    Engine::Platform::SetDevelopmentBuild(TILTCRUSH_DEVELOPMENT_BUILD != 0);
  }

  Engine::Scene& S() { return Session().Scene(); }

  void Launch() {
    Start(touches_);
    Engine::Screen::SetResolution(gl_.width, gl_.height);
    root_ = S().FindObjectOfType<UIRootController>();
    ASSERT_NE(root_, nullptr);
    Frames(2);
  }

  // A finger's tap on the middle of the control, through the game's event system.
  void Tap(const Engine::Transform& screen, const char* control) {
    const Rect r = RectOf(screen, control);
    touches_.Script().Press({r.x + r.width / 2, r.y + r.height / 2}).Hold(2).Release();
    Frames(6);
  }

  // Plays the game headless to the case's screen; answers the transform the labels hang below.
  const Engine::Transform* Reach(ShownScreen screen) {
    // A development build opens the whole testers' panel on one tap of its toggle; the panel
    // reads it when it is made.
    if (screen == ShownScreen::DebugPanel) Engine::Platform::SetDevelopmentBuild(true);
    Launch();
    if (HasFatalFailure()) return nullptr;
    const Engine::Transform& menu = root_->mainMenu->Transform();
    switch (screen) {
      case ShownScreen::MainMenu:
        return &menu;
      case ShownScreen::Settings:
        Tap(menu, "SettingsButton");
        return &root_->mainMenu->settings->Transform();
      case ShownScreen::DebugPanel: {
        auto* toggle = S().FindObjectOfType<Vorn::Toolkit::UI::UIDebugToggle>();
        if (!toggle) return nullptr;
        Tap(toggle->Transform(), "Toggle");
        return &toggle->Transform();
      }
      case ShownScreen::Game:
      case ShownScreen::Victory:
      case ShownScreen::GameOver:
        break;
    }
    Tap(menu, "Play");
    Core().scoreController->IncScore(120, nullptr, ScoreType::DEFAULT_SCORE);
    if (screen == ShownScreen::Victory) Core().Win();
    if (screen == ShownScreen::GameOver) Core().GameOver();
    Frames(90);  // the counters roll to their values
    if (screen == ShownScreen::Victory) return &root_->victory->Transform();
    if (screen == ShownScreen::GameOver) return &root_->gameOver->Transform();
    return &root_->coreGame->Transform();
  }

  void DrawFrame() {
    renderer_ = Engine::Renderer::Of(S());
    renderer_->SetBackend(gl_.backend.get());
    Frames(2);
    gl_.ReadBack();
    renderer_->SetBackend(nullptr);
    renderer_ = nullptr;
  }

  static Rect RectOf(const Engine::Transform& root, const char* path) {
    const Engine::Transform* t = *path ? root.Find(path) : &root;
    EXPECT_NE(t, nullptr) << path;
    const auto* rect = t ? t->GameObject().GetComponent<Engine::RectTransform>() : nullptr;
    return rect ? rect->ScreenRect() : Rect{};
  }

  // Pixels of the rectangle within a few steps of the colour.
  int CountNear(const Rect& r, const Engine::Color& c) const {
    const int want[3] = {static_cast<int>(c.r * 255), static_cast<int>(c.g * 255),
                         static_cast<int>(c.b * 255)};
    int n = 0;
    for (int y = std::max(0, static_cast<int>(r.y));
         y < std::min(gl_.height, static_cast<int>(r.y + r.height)); ++y)
      for (int x = std::max(0, static_cast<int>(r.x));
           x < std::min(gl_.width, static_cast<int>(r.x + r.width)); ++x) {
        const uint8_t* p = gl_.Pixel(x, y);
        n += std::abs(p[0] - want[0]) < 24 && std::abs(p[1] - want[1]) < 24 && std::abs(p[2] - want[2]) < 24
                 ? 1
                 : 0;
      }
    return n;
  }

  // A label says its text when it is laid out whole with glyphs the font has, and when the face
  // colour and the outline colour of its glyphs are both drawn inside its rectangle.
  void ExpectText(const Engine::Transform& root, const Label& label) {
    const char* path = label.path;
    SCOPED_TRACE(path);
    const Engine::Transform* t = root.Find(path);
    ASSERT_NE(t, nullptr);
    const auto* text = t->GameObject().GetComponent<Engine::Text>();
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(t->GameObject().ActiveInHierarchy());
    EXPECT_FALSE(text->text().empty());
    EXPECT_EQ(text->text().find('#'), std::string::npos) << text->text() << ": a key without a text";
    if (label.key) {
      EXPECT_EQ(text->text(),
                Vorn::Toolkit::Localization::LocalizationManager::Instance()->Localize(label.key));
    }
    if (label.showsVersion) {
      const Vorn::Toolkit::VersionData* version = Vorn::Toolkit::VersionUtils::GetVersionData();
      ASSERT_NE(version, nullptr);
      EXPECT_NE(text->text().find(version->GetVersionLongName()), std::string::npos) << text->text();
    }
    const Engine::TextLayoutResult& laid = text->Layout();
    EXPECT_TRUE(laid.fits) << "\"" << text->text() << "\" is cut";
    for (const Engine::GlyphQuad& quad : laid.quads) {
      EXPECT_FALSE(quad.replacement) << "\"" << text->text() << "\" has a character the font lacks";
    }
    const Rect r = RectOf(root, path);
    EXPECT_GT(CountNear(r, text->color), 6) << "no glyph of \"" << text->text() << "\" in its colour";
    if (text->outlineWidth > 0) {
      EXPECT_GT(CountNear(r, text->outlineColor), 6) << "no outline around \"" << text->text() << "\"";
    }
  }

  void ExpectColour(const Engine::Transform& root, const KeyColour& key) {
    const Rect r = RectOf(root, key.image);
    const int x = static_cast<int>(r.x + r.width * key.x);
    const int y = static_cast<int>(r.y + r.height * key.y);
    ASSERT_TRUE(x >= 0 && x < gl_.width && y >= 0 && y < gl_.height) << key.image << " is off the screen";
    const uint8_t* p = gl_.Pixel(x, y);
    EXPECT_TRUE(IsHue(p, key.hue)) << key.image << " at (" << x << ", " << y << ") is " << int(p[0]) << " "
                                   << int(p[1]) << " " << int(p[2]) << ", not " << HueName(key.hue);
  }

  // One marker per section of the level, the first one current, and the last one carrying the
  // next level's number at the far end of the gauge.
  void ExpectSectionMarkers(const Engine::Transform& screen) {
    const Engine::Transform* row = screen.Find("Sections");
    ASSERT_NE(row, nullptr);
    int shown = 0;
    const Engine::Transform* last = nullptr;
    for (int i = 0; i < row->ChildCount(); ++i) {
      if (!row->GetChild(i)->GameObject().ActiveSelf()) continue;
      ++shown;
      last = row->GetChild(i);
    }
    EXPECT_EQ(shown, static_cast<int>(Core().CurrentLevelPrefabs().size()));
    ASSERT_NE(last, nullptr);
    ExpectText(*last, {"Next/Number"});
    EXPECT_EQ(last->Find("Next/Number")->GameObject().GetComponent<Engine::Text>()->text(), "2");
    const Rect dot = RectOf(*row->GetChild(0), "Dot");
    EXPECT_GT(CountNear(dot, Engine::Color::White()), 20) << "the first section is the current one";
  }

  void ExpectShare(const Engine::Transform& root, const HueShare& share) {
    const Rect r = RectOf(root, share.image);
    int n = 0, all = 0;
    for (int y = std::max(0, static_cast<int>(r.y));
         y < std::min(gl_.height, static_cast<int>(r.y + r.height)); ++y)
      for (int x = std::max(0, static_cast<int>(r.x));
           x < std::min(gl_.width, static_cast<int>(r.x + r.width)); ++x) {
        ++all;
        n += IsHue(gl_.Pixel(x, y), share.hue) ? 1 : 0;
      }
    ASSERT_GT(all, 0) << share.image << " is off the screen";
    EXPECT_GE(static_cast<float>(n) / static_cast<float>(all), share.atLeast)
        << n << " of " << all << " pixels of \"" << share.image << "\" are " << HueName(share.hue);
  }

  Engine::ScriptedTouches touches_;
  ConsentingTavo services_;
  UIRootController* root_ = nullptr;
  TestSupport::GlContext gl_;

 private:
  Engine::Renderer* renderer_ = nullptr;
  std::optional<std::string> savedLanguage_;
};

TEST_P(GlesBackendScreens, ShowsItsTextsAndColours) {
  const ScreenCase& c = GetParam();
  const Engine::Transform* screen = Reach(c.screen);
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->GameObject().ActiveInHierarchy());
  DrawFrame();
  gl_.KeepArtefact(std::string("screen_") + ScreenName(c.screen) + "_" + c.language + ".png");
  for (const Label& label : c.labels) ExpectText(*screen, label);
  for (const KeyColour& key : c.colours) ExpectColour(*screen, key);
  for (const HueShare& share : c.shares) ExpectShare(*screen, share);
  if (c.screen == ShownScreen::Game) ExpectSectionMarkers(*screen);
}

INSTANTIATE_TEST_SUITE_P(GlesBackend, GlesBackendScreens, ::testing::ValuesIn(Cases()), CaseName);

}  // namespace
