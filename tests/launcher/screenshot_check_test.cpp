// Looks at the screenshot the windowed game wrote under a virtual display (the ctest
// window.screenshot makes it, then runs this suite with its path). Without that path the suite
// has nothing to look at and skips.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ambiance/ambiance_def.h"
#include "ambiance/ambiances_def.h"
#include "engine/platform.h"
#include "engine/png_file.h"
#include "engine/prefs.h"
#include "support/shipped_assets.h"

namespace {

using Engine::Color;

// Chromaticity and brightness: lighting, fog and the toon ramp change how bright a surface is
// far more than its hue, so a colour is "present" when enough pixels share its chromaticity at
// a plausible brightness.
struct Chroma {
  float r, g, b, sum;
};
Chroma ChromaOf(float r, float g, float b) {
  const float sum = r + g + b;
  if (sum <= 1e-4f) return {1.0f / 3, 1.0f / 3, 1.0f / 3, 0};
  return {r / sum, g / sum, b / sum, sum};
}

double ShareOf(const Engine::RgbaImage& image, const Color& wanted, float tolerance) {
  const Chroma w = ChromaOf(wanted.r, wanted.g, wanted.b);
  int64_t hits = 0;
  const int64_t count = static_cast<int64_t>(image.width) * image.height;
  for (int64_t i = 0; i < count; ++i) {
    const uint8_t* p = &image.pixels[static_cast<std::size_t>(i) * 4];
    const Chroma c = ChromaOf(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f);
    const float d = std::abs(c.r - w.r) + std::abs(c.g - w.g) + std::abs(c.b - w.b);
    if (d < tolerance && c.sum > 0.3f * w.sum && c.sum < 1.6f * w.sum + 0.2f) ++hits;
  }
  return count > 0 ? static_cast<double>(hits) / static_cast<double>(count) : 0.0;
}

class ScreenshotCheck : public TestSupport::ShippedAssetsTest {
 protected:
  void SetUp() override {
    const char* png = std::getenv("TILTCRUSH_SCREENSHOT");
    const char* data = std::getenv("TILTCRUSH_SCREENSHOT_DATA");
    if (!png || !data) GTEST_SKIP() << "no screenshot to look at (the ctest window.screenshot makes one)";
    std::string error;
    ASSERT_TRUE(Engine::ReadPng(png, image, error)) << error;
    // The ambiance on screen is the one the game stored as the player's choice.
    Engine::Platform::SetPersistentDataPath(data);
    const auto* list = db->Load<Ambiance::AmbiancesDef>("ambiance/Ambiances");
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->ambiances.empty());
    int32_t index = Engine::PlayerPrefs::GetInt("Color", 0);
    if (index < 0 || index >= static_cast<int32_t>(list->ambiances.size())) index = 0;
    ambiance = list->ambiances[static_cast<std::size_t>(index)].Get();
    ASSERT_NE(ambiance, nullptr);
  }

  Color Special(const std::string& id) const {
    const Ambiance::SpecialColorDef* def = ambiance->GetSpecialColor(id);
    return def ? def->color : Color::Black();
  }

  Engine::RgbaImage image;
  const Ambiance::AmbianceDef* ambiance = nullptr;
};

TEST_F(ScreenshotCheck, IsAPortraitFrameThatIsNotBlank) {
  EXPECT_GT(image.height, image.width);
  // A blank (or one-colour) frame has no second colour covering even a sliver of it.
  const Color first{image.pixels[0] / 255.0f, image.pixels[1] / 255.0f, image.pixels[2] / 255.0f, 1};
  EXPECT_LT(ShareOf(image, first, 0.03f), 0.9);
}

// The camera fits the board to the screen: its floor is most of the frame, with little sky.
TEST_F(ScreenshotCheck, TheLevelFillsTheFrameAndTheCrowdOfTheAmbianceStandsOnIt) {
  EXPECT_GT(ShareOf(image, Special("level"), 0.06f), 0.5) << "level of " << ambiance->Name();
  // Small characters in three looks: what is left of the crowd is a sliver of the frame.
  const double crowd = ShareOf(image, Special("crowd"), 0.06f) + ShareOf(image, Special("crowd_b"), 0.06f) +
                       ShareOf(image, Special("crowd_c"), 0.06f);
  EXPECT_GT(crowd, 0.001) << "crowd of " << ambiance->Name();
}

}  // namespace
