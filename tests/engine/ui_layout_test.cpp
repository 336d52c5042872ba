/*
 * Checks where rectangles land, from anchors, pivots and nesting up to canvas scaling and the safe
 * area. Tests build elements on the shared canvas, change a parent, the screen or the safe area,
 * and read the rectangles again, so they cover stale cached layouts as well as the arithmetic.
 * Rectangles have their origin at the lower left with y upwards, in canvas units or in screen
 * pixels, which agree only while the scale is 1.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/ui_fixture.h"

using namespace Engine;
using UiTest::ExpectRect;
using UiTest::Layout;

namespace {

class UiLayoutTest : public UiTest::CanvasFixture {};

struct PlacementCase {
  const char* what;
  Layout layout;
  Rect expected;  // canvas units on the reference-sized screen
};

TEST_F(UiLayoutTest, AnchorsPivotAndStretchPlaceTheRectangle) {
  // The size is the anchors' span plus the size delta, and the position moves the pivot from the
  // anchor point. Centred: 540 - 50 = 490 and 960 - 50 = 910. Stretched with a margin: 1080 - 40 =
  // 1040 wide, with 20 left on each side. The bottom band stretches only in x, so its 100 is a
  // plain height.
  const PlacementCase cases[] = {
      {"centred", {}, {490, 910, 100, 100}},
      {"bottom-left corner", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 50}}, {10, 20, 200, 50}},
      {"top-right corner", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 40}}, {970, 1870, 100, 40}},
      {"pivot at its top-left", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 50}}, {540, 910, 100, 50}},
      {"stretched with a margin", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}}, {20, 20, 1040, 1880}},
      {"bottom band", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {-20, 100}}, {10, 30, 1060, 100}},
      {"stretched, pivot off centre, moved", {{0, 0}, {1, 1}, {0, 0}, {5, 7}, {0, 0}}, {5, 7, 1080, 1920}},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.what);
    RectTransform& rect = Element(c.what, c.layout);
    ExpectRect(rect.CanvasRect(), c.expected);
    ExpectRect(rect.ScreenRect(), c.expected);
  }
}

TEST_F(UiLayoutTest, NestedElementsFollowTheirParentsSizeAndScale) {
  RectTransform& panel = Element("Panel", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -200}});
  RectTransform& badge = Element("Badge", {{0, 1}, {0, 1}, {0, 1}, {10, -10}, {60, 60}}, &panel);
  ExpectRect(panel.CanvasRect(), {40, 100, 1000, 1720});
  // The panel's top is at 100 + 1720 = 1820, so the badge's top is at 1810 and its lower edge at
  // 1750.
  ExpectRect(badge.CanvasRect(), {50, 1750, 60, 60});

  // Laid out once, then the parent changes: the child must not keep its cached place.
  panel.SetSizeDelta({-280, -200});
  // The panel is now 800 wide and starts at 140, which moves the badge from 50 to 150.
  ExpectRect(badge.CanvasRect(), {150, 1750, 60, 60});

  // The parent's scale shrinks it and its children about its pivot (the canvas centre).
  panel.Transform().SetLocalScale({0.5f, 0.5f, 1});
  ExpectRect(panel.CanvasRect(), {340, 530, 400, 860});
  // The badge's offset halves along with its size: 340 + 5 = 345, and 1390 - 5 - 30 = 1355.
  ExpectRect(badge.CanvasRect(), {345, 1355, 30, 30});

  // Moving the child to a new parent lays it out there.
  RectTransform& corner = Element("Corner", {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {300, 300}});
  badge.Transform().SetParent(&corner.Transform(), false);
  // The corner panel spans 780 to 1080 and 0 to 300, so the badge starts at 790 and 290 - 60 =
  // 230. It is 60 wide again, as the old parent's scale no longer applies.
  ExpectRect(badge.CanvasRect(), {790, 230, 60, 60});
}

TEST_F(UiLayoutTest, LocalPositionMovesThePivotAndKeepsTheAnchors) {
  RectTransform& rect = Element("Item", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {50, 50}});
  // The parent (canvas) pivot is its centre, so the anchor sits at (-540, -960) from it.
  EXPECT_EQ(rect.LocalPosition(), (Vector2{-440, -860}));
  rect.SetLocalPosition({0, 0});
  // Putting the pivot on the canvas centre takes an offset of 540, 960 from the lower-left anchor.
  EXPECT_EQ(rect.AnchoredPosition(), (Vector2{540, 960}));
  EXPECT_EQ(rect.AnchorMin(), (Vector2{0, 0}));
  ExpectRect(rect.CanvasRect(), {515, 935, 50, 50});
}

struct ScreenCase {
  const char* shape;
  int width;
  int height;
  float match;
  float scale;
  Vector2 canvasSize;
};

TEST_F(UiLayoutTest, CanvasScalesToEachScreenShape) {
  // A match of 0 takes the width's ratio and 1 the height's. Halfway is their geometric mean, not
  // the average: for 1080 x 2340 the ratios are 1 and 1.21875, and the root of their product is
  // 1.10397. The canvas size is the screen divided by the scale, 1080 / 1.10397 = 978.29.
  const ScreenCase cases[] = {
      {"16:9 by width", 720, 1280, 0, 0.66667f, {1080, 1920}},
      {"16:9 by height", 720, 1280, 1, 0.66667f, {1080, 1920}},
      {"19.5:9 by width", 1080, 2340, 0, 1, {1080, 2340}},
      {"19.5:9 halfway", 1080, 2340, 0.5f, 1.10397f, {978.29f, 2119.62f}},
      {"19.5:9 by height", 1080, 2340, 1, 1.21875f, {886.15f, 1920}},
      {"4:3 by width", 1536, 2048, 0, 1.42222f, {1080, 1440}},
      {"4:3 halfway", 1536, 2048, 0.5f, 1.23168f, {1247.08f, 1662.77f}},
      {"4:3 by height", 1536, 2048, 1, 1.06667f, {1440, 1920}},
  };
  RectTransform& full = Element("Full", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  RectTransform& corner = Element("Corner", {{1, 0}, {1, 0}, {1, 0}, {-20, 20}, {100, 100}});
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(c.shape);
    // Both elements are made once, before the loop, so each case also checks that they follow a
    // new resolution and match.
    Screen::SetResolution(c.width, c.height);
    canvas.match = c.match;
    EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f);
    EXPECT_NEAR(canvas.Size().x, c.canvasSize.x, 0.01f);
    EXPECT_NEAR(canvas.Size().y, c.canvasSize.y, 0.01f);
    const auto w = static_cast<float>(c.width);
    const auto h = static_cast<float>(c.height);
    ExpectRect(full.ScreenRect(), {0, 0, w, h}, 0.01f);
    // A corner element keeps its distance to the corner and its size in canvas units.
    const float px = 100 * c.scale;
    ExpectRect(corner.ScreenRect(), {w - 20 * c.scale - px, 20 * c.scale, px, px}, 0.01f);
  }
}

TEST(UiCanvasScale, DegenerateSizesNeverDivideByZero) {
  struct Case {
    const char* what;
    Vector2 screen;
    Vector2 reference;
    float match;
    float scale;
  };
  // A missing reference side leaves the decision to the other, whatever the match says: 2400 /
  // 1920 = 1.25 and 540 / 1080 = 0.5. With nothing to compare, the scale is 1. A match of 7 counts
  // as 1, giving 3840 / 1920 = 2.
  const Case cases[] = {
      {"no reference", {1080, 1920}, {0, 0}, 0.5f, 1},
      {"no reference width: height decides", {1080, 2400}, {0, 1920}, 0, 1.25f},
      {"no reference height: width decides", {540, 1920}, {1080, 0}, 1, 0.5f},
      {"no screen", {0, 0}, {1080, 1920}, 0.5f, 1},
      {"match beyond 1 is held to height", {1080, 3840}, {1080, 1920}, 7, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const float scale = Canvas::ComputeScaleFactor(c.screen, c.reference, c.match);
    EXPECT_TRUE(std::isfinite(scale));
    EXPECT_NEAR(scale, c.scale, 1e-5f);
  }
}

TEST_F(UiLayoutTest, SafeAreaFitsItsRectangleAndFollowsChanges) {
  Screen::SetResolution(1080, 2340);
  RectTransform& safe = Element("Safe", {});
  safe.GameObject().AddComponent<SafeArea>();
  RectTransform& topBar = Element("TopBar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}}, &safe);
  // Until a safe area is set it is the whole screen, and the component replaces the centred 100 x
  // 100 layout given above.
  ExpectRect(safe.ScreenRect(), {0, 0, 1080, 2340});

  // A notch at the top and a gesture bar at the bottom.
  canvas.SetSafeArea({0, 60, 1080, 2340 - 60 - 130});
  scene.Frame(1.0f / 60);
  ExpectRect(safe.ScreenRect(), {0, 60, 1080, 2150});
  // The bar hangs from the safe area's top edge, not the screen's: 60 + 2150 - 120 = 2090.
  ExpectRect(topBar.ScreenRect(), {0, 2090, 1080, 120});

  // A safe area reaching past the screen is held inside it.
  canvas.SetSafeArea({-50, -50, 5000, 5000});
  scene.Frame(1.0f / 60);
  ExpectRect(safe.ScreenRect(), {0, 0, 1080, 2340});
}

}  // namespace
