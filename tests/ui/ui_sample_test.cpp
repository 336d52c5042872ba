// The UI sample: built in the real game scene it shows every widget in a few draw calls with
// every label's glyphs found, and its gauge and counters settle where they head; and the screenshot the
// windowed sample wrote (the ctest window.ui_sample makes it and names it in TILTCRUSH_UI_SAMPLE) shows them
// where they are.

#include "ui/ui_sample.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/png_file.h"
#include "engine/render/renderer.h"
#include "engine/screen.h"
#include "engine/text.h"
#include "engine/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "launcher/game_session.h"
#include "launcher/touch_sources.h"
#include "support/shipped_assets.h"
#include "toolkit/localization/locales_list.h"
#include "toolkit/ui/ui_incrementable_counter.h"
#include "toolkit/ui/ui_incrementable_gauge.h"
#include "ui/ui_coins.h"

namespace {

using Engine::Color;
using Engine::Rect;
using Vorn::Toolkit::Localization::LocalesList;

// The canvas paths of the locale lines, such as Locales/Locale_ followed by the language code.
// Null entries are skipped, and a list that fails to load gives no rows, which the count of 10 in
// the first test would catch.
std::vector<std::string> LocaleRows(const Engine::AssetDatabase& db) {
  std::vector<std::string> rows;
  if (const auto* list = db.Load<LocalesList>("locales/LocalesList"))
    for (const auto& locale : list->locales)
      if (locale) rows.push_back("Locales/Locale_" + locale->languageCode);
  return rows;
}

class UISampleTest : public TestSupport::ShippedAssetsTest {};

TEST_F(UISampleTest, ShowsEveryWidgetOverTheGameInAtMostFourDrawCalls) {
  Launcher::IdleTouches idle;
  Launcher::SessionOptions options;
  // This test reads the renderer's draw call count, so the session is asked to render.
  options.render = true;
  Launcher::GameSession session(*db, idle, options);
  ASSERT_TRUE(session.Ready());
  Engine::Canvas* canvas = BuildUISample(session.Scene(), *db);
  ASSERT_NE(canvas, nullptr);
  for (int i = 0; i < 3; ++i) session.Step();

  const Engine::Renderer* renderer = Engine::Renderer::Find(session.Scene());
  ASSERT_NE(renderer, nullptr);
  // The lower bound matters as much as the upper one: an interface that was not drawn at all would
  // also stay under four calls.
  EXPECT_GE(renderer->UIDrawCallsLastFrame(), 1);
  EXPECT_LE(renderer->UIDrawCallsLastFrame(), 4);

  const std::vector<std::string> rows = LocaleRows(*db);
  EXPECT_EQ(rows.size(), 10u);
  std::vector<std::string> named = rows;
  for (const char* path :
       {"PlayButton", "RetryButton", "SoundToggle", "VibrationToggle", "InputField", "Slots/Gauge/Track",
        "Slots/Counters/Coins/Balance", "Slots/Counters/Level", "Slots/Counters/BestScore"})
    named.emplace_back(path);
  for (const std::string& path : named) EXPECT_NE(canvas->Transform().Find(path), nullptr) << path;
  // The placeholders must be gone, which shows that the slots were filled with the real widgets.
  for (const char* slot : {"Slots/Gauge/Placeholder", "Slots/Counters/Placeholder"})
    EXPECT_EQ(canvas->Transform().Find(slot), nullptr) << slot;

  // Every shown label draws real glyphs: a missing font would show boxes.
  std::vector<Engine::Text*> labels;
  session.Scene().FindObjectsOfType(labels);
  int checked = 0;
  for (const Engine::Text* label : labels) {
    // Hidden and empty labels draw nothing and are left out, so they do not count towards the
    // minimum below either.
    if (!label->IsActiveAndEnabled() || label->text().empty()) continue;
    ++checked;
    int faces = 0;
    for (const Engine::GlyphQuad& q : label->Layout().quads) {
      EXPECT_FALSE(q.replacement) << label->text();
      // A label may have quads on other layers too; only the face layer proves that the letters
      // themselves are drawn.
      if (q.layer == Engine::QuadLayer::Face) ++faces;
    }
    EXPECT_GT(faces, 0) << label->text();
  }
  // Ten locale lines and at least seven other labels. Without this minimum the loop could pass by
  // checking nothing.
  EXPECT_GE(checked, 10 + 7);
}

// One step in, gauge and counter must still be on their way; after 240 more they must rest on
// their final values. Both looks are needed, as the second alone would accept numbers that were
// set at once.
TEST_F(UISampleTest, GaugeRollsOverALevelAndCountersSettleOnTheirNumbers) {
  Launcher::IdleTouches idle;
  Launcher::GameSession session(*db, idle, {});
  ASSERT_TRUE(session.Ready());
  Engine::Canvas* canvas = BuildUISample(session.Scene(), *db);
  ASSERT_NE(canvas, nullptr);
  Engine::Transform* slots = canvas->Transform().Find("Slots");
  ASSERT_NE(slots, nullptr);
  auto* gauge =
      slots->Find("Gauge/Track")->GameObject().GetComponent<Vorn::Toolkit::UI::UIIncrementableGauge>();
  auto* level =
      slots->Find("Counters/Level")->GameObject().GetComponent<Vorn::Toolkit::UI::UIIncrementableCounter>();
  auto* balance = slots->Find("Counters/Coins")->GameObject().GetComponent<UICoins>();
  auto* best = slots->Find("Counters/BestScore/Score")->GameObject().GetComponent<Engine::Text>();
  ASSERT_TRUE(gauge && level && balance && best);
  // Under the game the balance is the player's own.
  ASSERT_NE(session.App(), nullptr);
  EXPECT_EQ(balance->appController.Get(), session.App());

  session.Step();
  EXPECT_EQ(gauge->currentLevel, 1);
  EXPECT_LT(level->CurrentValue(), 12);
  for (int i = 0; i < 240; ++i) session.Step();
  // The gauge filled up once, moved from level 1 to level 2 and stopped at 0.7 of the new level.
  EXPECT_EQ(gauge->currentLevel, 2);
  EXPECT_FLOAT_EQ(gauge->CurrentValue(), 0.7f);
  EXPECT_EQ(level->CurrentValue(), 12);
  EXPECT_EQ(best->text(), "Best 250");
}

// ---- the screenshot -------------------------------------------------------------------------

class UISampleCheck : public TestSupport::ShippedAssetsTest {
 protected:
  void SetUp() override {
    const char* png = std::getenv("TILTCRUSH_UI_SAMPLE");
    // Skipping in SetUp keeps the test body from running, so an ordinary run without the variable
    // passes by these tests. TearDown still runs.
    if (!png) GTEST_SKIP() << "no screenshot to look at (the ctest window.ui_sample makes one)";
    std::string error;
    ASSERT_TRUE(Engine::ReadPng(png, image, error)) << error;
    // The same sample laid out on a screen of the picture's size says where each widget is.
    Engine::Screen::SetResolution(image.width, image.height);
    canvas = BuildUISample(scene, *db);
    ASSERT_NE(canvas, nullptr);
  }
  // The resolution is shared by the whole process, so the next test gets the usual portrait size
  // back.
  void TearDown() override { Engine::Screen::SetResolution(1080, 1920); }

  // A missing widget is reported with EXPECT, since ASSERT cannot be used in a function that
  // returns a value. The caller then gets an empty rectangle.
  Rect RectOf(const std::string& path) const {
    Engine::Transform* t = canvas->Transform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    const auto* rect = t ? t->GameObject().GetComponent<Engine::RectTransform>() : nullptr;
    return rect ? rect->ScreenRect() : Rect{};
  }

  // The share of a screen rectangle's pixels (y up) that pass a test.
  template <class Test>
  double Share(const Rect& r, Test test) const {
    int64_t hits = 0, all = 0;
    // Edges are cut to whole pixels and the far one is left out: x 10.6 with width 4 covers
    // columns 10 to 13.
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
        // Parts of a widget beyond the picture count neither as hits nor in the total.
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
        // The picture stores its top row first while y grows upwards, so in a picture 1920 high y
        // 0 is row 1919.
        const auto row = static_cast<std::size_t>(image.height - 1 - y);
        // Four bytes a pixel: in a picture 1080 wide, row 2 and column 5 start at byte (2 * 1080 +
        // 5) * 4 = 8660. The fourth byte is not used.
        const uint8_t* p =
            &image.pixels[(row * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4];
        ++all;
        if (test(Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1})) ++hits;
      }
    }
    // A rectangle with no pixel inside the picture gives 0 instead of dividing by zero.
    return all > 0 ? static_cast<double>(hits) / static_cast<double>(all) : 0.0;
  }

  // Each channel must be close by itself. The default tolerance is about 20 steps of 255, which
  // leaves room for blending and rounding.
  double ShareNear(const Rect& r, const Color& c, float tolerance = 0.08f) const {
    return Share(r, [&](const Color& p) {
      return std::abs(p.r - c.r) < tolerance && std::abs(p.g - c.g) < tolerance &&
             std::abs(p.b - c.b) < tolerance;
    });
  }

  // The expected colour is taken from the widget itself, so recolouring the sample does not break
  // these tests. A path without an image gives black.
  Color ColourOf(const std::string& path) const {
    Engine::Transform* t = canvas->Transform().Find(path);
    const auto* graphic = t ? t->GameObject().GetComponent<Engine::Image>() : nullptr;
    return graphic ? graphic->color : Color::Black();
  }

  // Light means every channel at 217 or more of 255. Dark allows up to 50 in red and green but 63
  // in blue, so a slightly bluish outline still counts.
  static bool Light(const Color& c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; }
  static bool Dark(const Color& c) { return c.r < 0.2f && c.g < 0.2f && c.b < 0.25f; }

  Engine::Scene scene;
  Engine::RgbaImage image;
  Engine::Canvas* canvas = nullptr;
};

TEST_F(UISampleCheck, ButtonsShowTheirColourUnderOutlinedCaptions) {
  for (const char* button : {"PlayButton", "RetryButton"}) {
    SCOPED_TRACE(button);
    const Rect r = RectOf(button);
    // Only half is asked for, because the caption covers part of the button.
    EXPECT_GT(ShareNear(r, ColourOf(button)), 0.5);
    const Rect caption = RectOf(std::string(button) + "/Label");
    // The letters are light and their outline dark, so both shares must be present; the thresholds
    // are small because glyphs cover little of their box.
    EXPECT_GT(Share(caption, Light), 0.03);
    EXPECT_GT(Share(caption, Dark), 0.01);
  }
}

TEST_F(UISampleCheck, EveryLocaleLineShowsOutlinedText) {
  for (const std::string& row : LocaleRows(*db)) {
    SCOPED_TRACE(row);
    const Rect r = RectOf(row);
    EXPECT_GT(Share(r, Light), 0.02);
    EXPECT_GT(Share(r, Dark), 0.01);
  }
}

TEST_F(UISampleCheck, GaugeShowsSevenTenthsAndTheCoinItsGold) {
  const Rect bar = RectOf("Slots/Gauge/Track/Fill");
  const Color gold = ColourOf("Slots/Gauge/Track/Fill");
  // The two samples stay clear of the edge at seven tenths. On a bar 300 wide, gold is expected
  // from 30 to 180 and must be nearly absent from 240 to 300, while the edge lies at 210.
  EXPECT_GT(ShareNear({bar.x + bar.width * 0.1f, bar.y, bar.width * 0.5f, bar.height}, gold), 0.7);
  EXPECT_LT(ShareNear({bar.x + bar.width * 0.8f, bar.y, bar.width * 0.2f, bar.height}, gold), 0.1);
  EXPECT_GT(ShareNear(RectOf("Slots/Counters/Coins/CoinIcon"), ColourOf("Slots/Counters/Coins/CoinIcon")),
            0.3);
  for (const char* counter :
       {"Slots/Counters/Coins/Balance", "Slots/Counters/Level", "Slots/Counters/BestScore"}) {
    // A balance of 0 (a fresh record) is one glyph in a wide box: a thin share still reads.
    SCOPED_TRACE(counter);
    EXPECT_GT(Share(RectOf(counter), Light), 0.008);
    EXPECT_GT(Share(RectOf(counter), Dark), 0.004);
  }
}

TEST_F(UISampleCheck, TogglesShowTheirStateAndTheFieldItsText) {
  const Color on = ColourOf("SoundToggle/Box/Check");
  EXPECT_GT(ShareNear(RectOf("SoundToggle/Box/Check"), on), 0.5);
  // The sound switch is on and the vibration switch is off: where its mark would be, the mark's
  // colour is almost absent and the box colour shows instead.
  EXPECT_LT(ShareNear(RectOf("VibrationToggle/Box/Check"), on), 0.05);
  EXPECT_GT(ShareNear(RectOf("VibrationToggle/Box/Check"), ColourOf("VibrationToggle/Box")), 0.8);
  // The field's text is dark, unlike the light captions elsewhere.
  EXPECT_GT(Share(RectOf("InputField/Text"), Dark), 0.03);
}

}  // namespace
