#pragma once
// A headless canvas to build UI trees on in tests.

#include <string>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace UiTest {

struct Layout {
  Engine::Vector2 anchorMin{0.5f, 0.5f};
  Engine::Vector2 anchorMax{0.5f, 0.5f};
  Engine::Vector2 pivot{0.5f, 0.5f};
  Engine::Vector2 position{0, 0};
  Engine::Vector2 size{100, 100};
};

// A scene with a canvas on the reference-sized portrait screen, so canvas units are pixels
// unless a test changes the screen.
struct CanvasWorld {
  CanvasWorld()
      : canvas(scene.CreateGameObject("Canvas").AddComponent<Engine::Canvas>()),
        canvasRect(canvas.GameObject().AddComponent<Engine::RectTransform>()) {}

  Engine::RectTransform& Element(const std::string& name, const Layout& layout,
                                 Engine::RectTransform* parent = nullptr) {
    Engine::GameObject& go =
        scene.CreateGameObject(name, parent ? &parent->Transform() : &canvas.Transform());
    auto& rect = go.AddComponent<Engine::RectTransform>();
    rect.SetAnchorMin(layout.anchorMin);
    rect.SetAnchorMax(layout.anchorMax);
    rect.SetPivot(layout.pivot);
    rect.SetAnchoredPosition(layout.position);
    rect.SetSizeDelta(layout.size);
    return rect;
  }

  Engine::Scene scene;
  Engine::Canvas& canvas;
  Engine::RectTransform& canvasRect;
};

class CanvasFixture : public ::testing::Test, public CanvasWorld {};

inline void ExpectRect(const Engine::Rect& actual, const Engine::Rect& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.width, expected.width, tolerance);
  EXPECT_NEAR(actual.height, expected.height, tolerance);
}

}  // namespace UiTest
