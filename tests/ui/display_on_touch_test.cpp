/*
 * Presses, drags and lifts a scripted finger and checks on each frame whether the tutorial hand is
 * shown and where its centre is. The display component reads the touch, moves the hand and sets a
 * bool on its animator, and a flag in the core definition turns the whole behaviour on or off.
 * Screen positions are compared, so the canvas scale and the parent's offset are part of what is
 * tested.
 */
#include <gtest/gtest.h>

#include "engine/animator.h"
#include "engine/input.h"
#include "engine/scripted_touches.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui_fixture.h"
#include "gameflow/core_def.h"
#include "ui/ui_display_on_touch.h"

namespace {

// A half-sized screen and an off-centre parent, so the hand must go through both the canvas's
// scale and its parent's placement to sit under the finger.
class TutorialHand : public ::testing::Test, public UiTest::CanvasWorld {
 protected:
  TutorialHand() {
    Engine::Screen::SetResolution(540, 960);
    Engine::RectTransform& panel = Element("Panel", {{0, 0}, {0, 0}, {0, 0}, {120, 300}, {400, 400}});
    // A touch at (100, 200) is (200, 400) on the canvas at half scale. The panel's centre, where
    // the hand is anchored, is (320, 500), so the hand must sit at an offset of (-120, -100).
    hand = &Element("Hand", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {80, 80}}, &panel);
    anim = &hand->GameObject().AddComponent<Engine::Animator>();
    anim->AddParameter("IsVisible", Engine::AnimatorControllerParameterType::Bool);
    auto& display = scene.CreateGameObject("Tutorial").AddComponent<UIDisplayOnTouch>();
    // Held by pointer, so a test can still change the flag in def after the fixture is built.
    display.CoreDef = &def;
    display.humanHandAnim = anim;
    Engine::Input::Install(scene, touches);
  }
  ~TutorialHand() override { Engine::Input::Uninstall(scene); }

  void Frame() { scene.Frame(1.0f / 60); }
  Engine::Vector2 HandCentre() const { return hand->ScreenRect().Center(); }

  CoreDef def;
  Engine::ScriptedTouches touches;
  Engine::RectTransform* hand = nullptr;
  Engine::Animator* anim = nullptr;
};

TEST_F(TutorialHand, FollowsTheFingerWhileItIsDownAndHidesWhenItLifts) {
  def.showHumanHand = true;
  touches.Script().Press({100, 200}).DragTo({300, 500}, 2).Release();
  // The press takes the first frame and the drag the next two, passing halfway at (200, 350).
  // Checking each frame would reveal a hand that lags one behind.
  const Engine::Vector2 held[] = {{100, 200}, {200, 350}, {300, 500}};
  for (const Engine::Vector2& at : held) {
    Frame();
    EXPECT_TRUE(anim->GetBool("IsVisible"));
    EXPECT_NEAR(HandCentre().x, at.x, 1e-3f);
    EXPECT_NEAR(HandCentre().y, at.y, 1e-3f);
  }
  Frame();  // the finger lifts: gone on that very frame, left where it was
  EXPECT_FALSE(anim->GetBool("IsVisible"));
  EXPECT_NEAR(HandCentre().x, 300, 1e-3f);
}

TEST_F(TutorialHand, IsNeverShownWhenTheTuningTurnsItOff) {
  touches.Script().Press({100, 200}).DragTo({300, 500}, 3).Release();
  const Engine::Vector2 rest = HandCentre();
  // Five frames cover the press, three of dragging and the release, so the hand stays hidden for
  // the whole touch.
  for (int i = 0; i < 5; ++i) {
    Frame();
    EXPECT_FALSE(anim->GetBool("IsVisible"));
  }
  EXPECT_EQ(HandCentre(), rest);
}

}  // namespace
