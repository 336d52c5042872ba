// The game's canvas and its event system on the real headless game: a touch that starts on a
// button belongs to the UI and never tilts the level.

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "integration/game_fixture.h"

namespace {

using TestSupport::GameFixture;

// Plays a real level with scripted touches and compares what the same gesture does on a button and
// away from it. AddButton needs the session's scene, so it is called after StartAlone has made
// one. Frames then carries the touches through the game, and the rotation of the current section's
// level shows whether the drag reached it.
class UiInputTest : public GameFixture {
 protected:
  // A 300 x 300 button centred on the point, on the game's own canvas.
  Engine::Button& AddButton(Engine::Vector2 centre) {
    Engine::Scene& scene = Session().Scene();
    auto* canvas = scene.FindObjectOfType<Engine::Canvas>();
    EXPECT_NE(canvas, nullptr) << "the game scene has no canvas";
    EXPECT_NE(Engine::EventSystem::Current(), nullptr) << "the game scene has no event system";
    Engine::GameObject& go = scene.CreateGameObject("Button", &canvas->Transform());
    auto& rect = go.AddComponent<Engine::RectTransform>();
    // With both anchors on one corner the rectangle does not stretch with the canvas: the size
    // delta is its whole size, and the anchored position counts from that corner.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetAnchoredPosition(canvas->ScreenToCanvas(centre));
    rect.SetSizeDelta({300, 300});
    go.AddComponent<Engine::Image>();
    return go.AddComponent<Engine::Button>();
  }

  // Reads the tilt while the finger is still down: 10 frames of drag and 40 of hold fill the 50
  // frames run here. The caller releases the touch before it starts another drag.
  float TiltAfterDragFrom(Engine::Vector2 from, Engine::ScriptedTouches& touches) {
    touches.Script().Press(from).DragTo(from + Engine::Vector2{0, 300}, 10).Hold(40);
    Frames(50);
    return Core().CurrentSection()->rotatingLevel->CurrentRotation().x;
  }
};

TEST_F(UiInputTest, ADragStartingOnAButtonNeverTiltsTheLevelAndTheSameDragElsewhereDoes) {
  Engine::ScriptedTouches touches;
  StartAlone(touches, "sections/easy_grid").StartLevel(0);
  Frames(30);
  AddButton({540, 600});

  EXPECT_EQ(TiltAfterDragFrom({540, 600}, touches), 0.0f);
  // Runs on after the release, so a tilt that comes late or only when the finger lifts is caught
  // as well.
  touches.Script().Release();
  Frames(60);
  EXPECT_EQ(Core().CurrentSection()->rotatingLevel->CurrentRotation().x, 0.0f);

  EXPECT_GT(TiltAfterDragFrom({540, 1200}, touches), 5.0f);
}

TEST_F(UiInputTest, ATapOnAButtonClicksItWithoutTouchingTheLevel) {
  Engine::ScriptedTouches touches;
  StartAlone(touches, "sections/easy_grid").StartLevel(0);
  Frames(30);
  int clicks = 0;
  AddButton({200, 1700}).onClick.Add([&] { ++clicks; });
  touches.Script().Press({200, 1700}).Hold(3).Release();
  Frames(10);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Core().CurrentSection()->rotatingLevel->CurrentRotation(), Engine::Vector3(0));
}

}  // namespace
