/*
 * Checks how a drag becomes a joystick deflection: proportional to the distance from the start
 * point and capped at one, after which the centre trails the finger by the full reach.
 */
#include <gtest/gtest.h>

#include "actors/rotating_level.h"
#include "engine/screen.h"

namespace {

struct DragCase {
  float dy;
  float expectedMoveY;
  float expectedCentreY;
};

class JoystickTest : public ::testing::TestWithParam<DragCase> {};

TEST_P(JoystickTest, DeflectionGrowsToOneThenTheCentreFollows) {
  const DragCase c = GetParam();
  Engine::Scene scene;
  Engine::Screen::SetResolution(1080, 1920);
  auto& joystick = scene.CreateGameObject("j").AddComponent<JoystickController>();
  joystick.maxScreenRatio = 0.1f;  // a 192-pixel reach
  joystick.ResetMove({500, 500, 0});
  const Engine::Vector2 move = joystick.GetMove({500, 500 + c.dy, 0});
  EXPECT_NEAR(move.x, 0, 1e-5);
  EXPECT_NEAR(move.y, c.expectedMoveY, 1e-5);
  EXPECT_NEAR(joystick.RefMouse().y, c.expectedCentreY, 1e-3);
  EXPECT_EQ(joystick.LastMove(), move);
}

// A drag of 96 gives 96 / 192 = 0.5. One of 400 ends at y = 900, so the centre is pulled up to
// 708, one reach behind.
INSTANTIATE_TEST_SUITE_P(Drags, JoystickTest,
                         ::testing::Values(DragCase{96, 0.5f, 500}, DragCase{192, 1.0f, 500},
                                           DragCase{400, 1.0f, 900 - 192}, DragCase{0, 0.0f, 500}));

}  // namespace
