#include <gtest/gtest.h>

#include "app/app_controller.h"
#include "integration/game_fixture.h"
#include "toolkit/ui/ui_incrementable_gauge.h"
#include "ui/ui_level_progression.h"

namespace {

class LevelGauge : public TestSupport::GameFixture {};

// The runway has no crowd: nothing is left to crush, so the gauge fills and stays full.
TEST_F(LevelGauge, ACrowdlessSectionFillsTheGaugeAndItSettles) {
  Engine::ScriptedTouches touches;
  auto& s = StartAlone(touches, "sections/intro_runway");
  s.StartLevel(0);
  ASSERT_EQ(Core().AiToKill(), 0);
  Engine::GameObject& screen = s.Scene().CreateGameObject("GameScreen");
  auto& gauge = screen.AddComponent<Vorn::Toolkit::UI::UIIncrementableGauge>();
  auto& progress = screen.AddComponent<UILevelProgression>();
  progress.progression = &gauge;
  progress.app = s.App();
  progress.Reset();

  Frames(120);  // two seconds at the gauge's speed of one bar a second
  EXPECT_EQ(gauge.CurrentValue(), 1.0f);
  Frames(60);
  EXPECT_EQ(gauge.CurrentValue(), 1.0f);
}

}  // namespace
