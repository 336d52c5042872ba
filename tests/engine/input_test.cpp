/*
 * These tests drive the input and screen state of a scene frame by frame and check what game code
 * reads back. A touch source is installed on a scene, each Frame polls it, and the static Input
 * calls then answer for the current scene. Sources are either scripted gestures or a fake whose
 * raw state the test sets by hand, so a change has to be made before the Frame that should see it.
 * Key tests follow the same path and look at held, down and up together. The screen tests at the
 * end check that size, density and autorotation belong to a scene and fall back to defaults.
 */
#include "engine/input.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/screen.h"
#include "engine/scripted_touches.h"
#include "support/frame.h"

using namespace Engine;

namespace {

using TestSupport::kFrame;

// What game code sees: the first touch, read from Update like every consumer does.
struct TouchRecorder : Component {
  struct Seen {
    int count;
    Touch touch;
  };
  // One entry per frame, including frames without a touch, so an index into it is a frame number.
  std::vector<Seen> seen;
  void Update() override {
    // Without a touch a default Touch is stored; the drag test relies on its fingerId of -1 and
    // its Canceled phase.
    seen.push_back({Input::TouchCount(), Input::TouchCount() > 0 ? Input::GetTouch(0) : Touch{}});
  }
};

// A source that reports exactly what the test puts in it, like an event-driven window would.
struct FakeSource : TouchSource {
  // Edit this between frames. pointerDown and keysHeld stay as set until the test changes them.
  InputFrame next;
  void Poll(InputFrame& out) override {
    out = next;
    // Press, release and cancel are one-time events: left set, they would be reported again at
    // every later poll.
    next.keysPressed.reset();
    next.keysReleased.reset();
    next.cancel = false;
  }
};

class TouchInputTest : public ::testing::Test {
 protected:
  // Members are initialised in declaration order, so scene has to stay declared before recorder,
  // which is created inside it.
  TouchInputTest() : recorder(scene.CreateGameObject("input").AddComponent<TouchRecorder>()) {
    Input::Install(scene, touches);
  }
  // Runs frames until the script is played out, plus extra frames after it.
  void Play(int extraFrames) {
    while (!touches.Finished()) scene.Frame(kFrame);
    // The extra frames show what is left once the script has ended, such as the touch
    // disappearing.
    for (int i = 0; i < extraFrames; ++i) scene.Frame(kFrame);
  }
  // Frames without a touch are dropped, so this gives the order of phases but not the gaps between
  // them. Tests that care about a gap look at seen directly.
  std::vector<TouchPhase> Phases() const {
    std::vector<TouchPhase> out;
    for (const auto& s : recorder.seen) {
      if (s.count > 0) out.push_back(s.touch.phase);
    }
    return out;
  }

  Scene scene;
  ScriptedTouches touches;
  TouchRecorder& recorder;
};

TEST_F(TouchInputTest, DragGoesThroughEveryPhaseThenDisappears) {
  // Takes 1 + 2 + 2 + 1 = 6 frames: the drag covers 100 units in two steps of 50, and the release
  // has a frame of its own. The one extra frame makes the seventh entry, with no touch in it.
  touches.Script().Press({100, 200}).DragTo({100, 300}, 2).Hold(2).Release();
  Play(1);

  struct Expected {
    int count;
    TouchPhase phase;
    Vector2 position;
    Vector2 delta;
  };
  const std::vector<Expected> expected = {
      {1, TouchPhase::Began, {100, 200}, {0, 0}},      {1, TouchPhase::Moved, {100, 250}, {0, 50}},
      {1, TouchPhase::Moved, {100, 300}, {0, 50}},     {1, TouchPhase::Stationary, {100, 300}, {0, 0}},
      {1, TouchPhase::Stationary, {100, 300}, {0, 0}}, {1, TouchPhase::Ended, {100, 300}, {0, 0}},
      {0, TouchPhase::Canceled, {0, 0}, {0, 0}},
  };
  // Must stop here on a mismatch, since the loop indexes both lists by the same i.
  ASSERT_EQ(recorder.seen.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& seen = recorder.seen[i];
    EXPECT_EQ(seen.count, expected[i].count);
    EXPECT_EQ(seen.touch.phase, expected[i].phase);
    EXPECT_EQ(seen.touch.position, expected[i].position);
    EXPECT_EQ(seen.touch.deltaPosition, expected[i].delta);
    EXPECT_EQ(seen.touch.fingerId, expected[i].count > 0 ? 0 : -1);
  }
}

TEST_F(TouchInputTest, PressRightAfterReleaseBeginsANewTouch) {
  // Three steps, three frames: the new touch begins on the frame right after Ended, with no empty
  // frame needed between them.
  touches.Script().Press({10, 10}).Release().Press({50, 60});
  Play(0);
  EXPECT_EQ(Phases(), (std::vector{TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began}));
  EXPECT_EQ(recorder.seen.back().touch.position, Vector2(50, 60));
  // The pointer went from (10, 10) to (50, 60), but a new touch starts with no delta: the jump
  // belongs to neither touch.
  EXPECT_EQ(recorder.seen.back().touch.deltaPosition, Vector2(0, 0));
}

TEST_F(TouchInputTest, CancelEndsTheTouchWithoutAnEnd) {
  touches.Script().Press({10, 10}).DragTo({20, 10}, 1).Cancel();
  Play(2);
  EXPECT_EQ(Phases(), (std::vector{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Canceled}));
  // The cancelled touch keeps its last position. Ended never appears, so code that acts on a
  // release is not triggered by a cancel.
  EXPECT_EQ(recorder.seen[2].touch.position, Vector2(20, 10));
  EXPECT_EQ(recorder.seen.back().count, 0);
}

TEST_F(TouchInputTest, DirectControlDrivesTheSamePhases) {
  touches.SetPointer(true, {5, 5});
  scene.Frame(kFrame);
  touches.SetPointer(true, {8, 9});
  scene.Frame(kFrame);
  // Cancel also lifts the scripted pointer, as the last check shows, so the fourth frame has no
  // touch and adds nothing to Phases.
  touches.Cancel();
  scene.Frame(kFrame);
  scene.Frame(kFrame);
  EXPECT_EQ(Phases(), (std::vector{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Canceled}));
  EXPECT_EQ(recorder.seen[1].touch.deltaPosition, Vector2(3, 4));
  EXPECT_FALSE(touches.PointerDown());
}

TEST_F(TouchInputTest, ZeroFrameDragJumpsWithoutTakingAFrame) {
  // Only Press and Hold take a frame. The jump to x = 40 therefore shows up in the Hold frame,
  // which reads Moved rather than Stationary.
  touches.Script().Press({0, 0}).DragTo({40, 0}, 0).Hold(1);
  Play(0);
  ASSERT_EQ(recorder.seen.size(), 2u);
  EXPECT_EQ(recorder.seen[1].touch.phase, TouchPhase::Moved);
  EXPECT_EQ(recorder.seen[1].touch.position, Vector2(40, 0));
}

TEST(TouchInputSourceTest, FingerLeftDownAfterACancelMustLiftBeforeTheNextTouch) {
  Scene scene;
  FakeSource source;
  Input::Install(scene, source);
  source.next.pointerDown = true;
  scene.Frame(kFrame);
  // The fake clears cancel after one poll but leaves pointerDown set, as with a finger still
  // resting on the screen. The following frame must not turn that into a new Began; only a frame
  // that sees the pointer up allows the next touch.
  source.next.cancel = true;
  scene.Frame(kFrame);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  scene.Frame(kFrame);  // still down
  EXPECT_EQ(Input::TouchCount(), 0);
  source.next.pointerDown = false;
  scene.Frame(kFrame);
  source.next.pointerDown = true;
  scene.Frame(kFrame);
  EXPECT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
}

TEST(TouchInputSourceTest, NoSceneOrNoSourceMeansNoTouch) {
  // Relies on no scene being alive: the other tests keep theirs in locals or fixtures, which are
  // gone by now. The second half has a scene but no source, and its Frame must still run.
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_EQ(Input::GetTouch(0).fingerId, -1);
  EXPECT_FALSE(Input::GetKey(Key::Escape));
  Scene scene;
  scene.Frame(kFrame);
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST(TouchInputSourceTest, OnlyTheFirstIndexHoldsATouch) {
  Scene scene;
  ScriptedTouches touches;
  Input::Install(scene, touches);
  touches.SetPointer(true, {1, 2});
  scene.Frame(kFrame);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(1, 2));
  // An index with no touch, even a negative one, returns a Touch with fingerId -1, so callers can
  // test that instead of checking the range first.
  EXPECT_EQ(Input::GetTouch(1).fingerId, -1);
  EXPECT_EQ(Input::GetTouch(-1).fingerId, -1);
}

TEST(TouchInputSourceTest, UninstallDropsTheTouchAtOnce) {
  Scene scene;
  ScriptedTouches touches;
  Input::Install(scene, touches);
  touches.SetPointer(true, {1, 2});
  scene.Frame(kFrame);
  Input::Uninstall(scene);
  // The touch is gone before another frame runs. The pointer is still down in the source, so the
  // second check also shows that the source is no longer polled.
  EXPECT_EQ(Input::TouchCount(), 0);
  scene.Frame(kFrame);
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST(TouchInputSourceTest, EachSceneHasItsOwnInput) {
  ScriptedTouches touches;
  Scene first;
  Input::Install(first, touches);
  touches.SetPointer(true, {1, 2});
  first.Frame(kFrame);
  Scene second;  // becomes current
  second.Frame(kFrame);
  EXPECT_EQ(Input::TouchCount(), 0);
  // No frame runs after the switch: the first scene kept its touch while the other one was
  // current.
  first.MakeCurrent();
  EXPECT_EQ(Input::TouchCount(), 1);
}

// ---- keys ----------------------------------------------------------------------------------

struct KeyReading {
  bool held, down, up;
  // Lets EXPECT_EQ compare whole vectors of readings.
  bool operator==(const KeyReading&) const = default;
};
// Reads all three states of the current scene, so a test also catches a flag that should have
// stayed false.
KeyReading Read(Key key) {
  return {Input::GetKey(key), Input::GetKeyDown(key), Input::GetKeyUp(key)};
}

TEST(KeyInputTest, TappedKeyIsDownOneFrameAndUpTheNext) {
  Scene scene;
  ScriptedTouches touches;
  Input::Install(scene, touches);
  // A tap spans two frames: held and down in the first, then up and no longer held in the second.
  // The third frame must be quiet.
  touches.Script().TapKey(Key::Escape);
  std::vector<KeyReading> seen;
  for (int i = 0; i < 3; ++i) {
    scene.Frame(kFrame);
    seen.push_back(Read(Key::Escape));
  }
  EXPECT_EQ(seen,
            (std::vector<KeyReading>{{true, true, false}, {false, false, true}, {false, false, false}}));
  EXPECT_EQ(Read(Key::R), (KeyReading{false, false, false}));
}

// Menus follow the back action, which every platform delivers as Escape; it never waits for a
// key's next poll, so a press and release between two frames still reads as one of each.
TEST(KeyInputTest, TheBackActionFollowsEscape) {
  Scene scene;
  FakeSource source;
  Input::Install(scene, source);
  std::vector<std::pair<bool, bool>> seen;
  auto frame = [&] {
    scene.Frame(kFrame);
    seen.emplace_back(Input::GetBackDown(), Input::GetBackUp());
  };
  // Only the held state changes here, with no press event, so the down edge has to come from
  // comparing two frames: set gives down once, the second frame gives nothing, and clearing it
  // gives up. Later both events are set without the key being held, and both edges read true in
  // one frame. Backspace gives neither.
  source.next.keysHeld.set(static_cast<std::size_t>(Key::Escape));
  frame();
  frame();
  source.next.keysHeld.reset();
  frame();
  source.next.keysPressed.set(static_cast<std::size_t>(Key::Escape));
  source.next.keysReleased.set(static_cast<std::size_t>(Key::Escape));
  frame();
  source.next.keysPressed.set(static_cast<std::size_t>(Key::Backspace));
  frame();
  EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{
                      {true, false}, {false, false}, {false, true}, {true, true}, {false, false}}));
}

TEST(KeyInputTest, HeldKeyGoesDownOnceAndUpOnce) {
  Scene scene;
  ScriptedTouches touches;
  Input::Install(scene, touches);
  touches.SetKey(Key::Q, true);
  std::vector<KeyReading> seen;
  for (int i = 0; i < 3; ++i) {
    // Released before the third frame, so the middle frame is the one that reads held with no
    // edge.
    if (i == 2) touches.SetKey(Key::Q, false);
    scene.Frame(kFrame);
    seen.push_back(Read(Key::Q));
  }
  EXPECT_EQ(seen, (std::vector<KeyReading>{{true, true, false}, {true, false, false}, {false, false, true}}));
}

TEST(KeyInputTest, PressAndReleaseBetweenTwoPollsReadsAsBothEdges) {
  Scene scene;
  FakeSource source;
  Input::Install(scene, source);
  source.next.keysPressed.set(static_cast<std::size_t>(Key::U));
  source.next.keysReleased.set(static_cast<std::size_t>(Key::U));
  scene.Frame(kFrame);
  // The key is not held at either poll, so held stays false although both edges are true. Code
  // that watches only GetKey would miss this press.
  EXPECT_EQ(Read(Key::U), (KeyReading{false, true, true}));
  scene.Frame(kFrame);
  EXPECT_EQ(Read(Key::U), (KeyReading{false, false, false}));
}

TEST(KeyInputTest, KeyTapInsideAGestureKeepsThePointerDown) {
  Scene scene;
  ScriptedTouches touches;
  Input::Install(scene, touches);
  // The key goes down in the second frame, while the finger rests, and comes up in the third, the
  // same frame in which the touch ends. The tap delays the release by one frame but does not
  // interrupt the touch.
  touches.Script().Press({3, 3}).TapKey(Key::Space).Release();
  scene.Frame(kFrame);
  scene.Frame(kFrame);
  EXPECT_TRUE(Input::GetKeyDown(Key::Space));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  scene.Frame(kFrame);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetKeyUp(Key::Space));
}

// ---- screen --------------------------------------------------------------------------------

TEST(ScreenTest, FreshSceneIsAPortraitPhone) {
  Scene scene;
  EXPECT_EQ(Screen::Width(), 1080);
  EXPECT_EQ(Screen::Height(), 1920);
  EXPECT_GT(Screen::Dpi(), 0);
  EXPECT_EQ(Screen::Orientation(), ScreenOrientation::Portrait);
}

TEST(ScreenTest, ResolutionLastsForItsSceneOnly) {
  {
    // The changed values go away with this scene at the closing brace; the next scene has to start
    // from the defaults.
    Scene scene;
    Screen::SetResolution(720, 1280);
    Screen::SetDpi(300);
    Screen::SetAutorotation(ScreenOrientation::LandscapeLeft, false);
    EXPECT_EQ(Screen::Width(), 720);
    EXPECT_EQ(Screen::Height(), 1280);
    EXPECT_FLOAT_EQ(Screen::Dpi(), 300);
    EXPECT_FALSE(Screen::AllowsAutorotation(ScreenOrientation::LandscapeLeft));
  }
  Scene next;
  EXPECT_EQ(Screen::Width(), 1080);
  EXPECT_EQ(Screen::Height(), 1920);
  EXPECT_FLOAT_EQ(Screen::Dpi(), Screen::kDefaultDpi);
  EXPECT_TRUE(Screen::AllowsAutorotation(ScreenOrientation::LandscapeLeft));
}

TEST(ScreenTest, SizeThatCodeCouldDivideByZeroIsRefused) {
  Scene scene;
  // Has to exist before the calls below for their warnings to be caught.
  LogCapture capture;
  Screen::SetResolution(0, 1920);
  Screen::SetResolution(1080, -5);
  EXPECT_EQ(Screen::Width(), 1080);
  EXPECT_EQ(Screen::Height(), 1920);
  EXPECT_TRUE(
      capture.Has(LogLevel::Warning, "Screen resolution 0x1920 refused: both sides must be positive"));
  // One warning for each refused call, the zero width and the negative height.
  EXPECT_EQ(capture.CountLevel(LogLevel::Warning), 2);
}

TEST(ScreenTest, WithoutASceneTheDefaultsAreReported) {
  // With no scene to hold the size, the call changes nothing and the getters answer with the
  // defaults.
  Screen::SetResolution(10, 10);
  EXPECT_EQ(Screen::Width(), 1080);
  EXPECT_EQ(Screen::Height(), 1920);
}

}  // namespace
