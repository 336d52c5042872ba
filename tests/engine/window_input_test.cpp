// The window's events as touches and keys, without a display.

#include "engine/window/window_input.h"

#include <string>

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "engine/window/window.h"

namespace {

using Engine::InputFrame;
using Engine::Key;
using Engine::Vector2;
using Engine::WindowInput;

// Every call fills a new InputFrame, so whatever a later frame still shows was kept by the
// WindowInput. A poll also uses up the one-time events, so the number of calls matters in these
// tests.
InputFrame Poll(WindowInput& input) {
  InputFrame frame;
  input.Poll(frame);
  return frame;
}

// Positions are scaled by framebuffer size over window size, here 2, and y is then flipped. The
// press at (10, 20) becomes x = 20 and y = 1920 - 40 = 1880, and the release at (300, 960) becomes
// (600, 0).
TEST(WindowInputTest, TheMouseIsTheFirstTouchInFramebufferPixelsWithYUp) {
  WindowInput input;
  input.SetSizes(540, 960, 1080, 1920);  // a screen of twice the density
  input.OnMouseButton(true, 10, 20);
  InputFrame f = Poll(input);
  EXPECT_TRUE(f.pointerDown);
  EXPECT_EQ(f.pointerPosition, Vector2(20, 1880));
  input.OnCursor(270, 480);
  f = Poll(input);
  EXPECT_TRUE(f.pointerDown);
  EXPECT_EQ(f.pointerPosition, Vector2(540, 960));
  // The release brings its own position with no OnCursor before it, and the frame must report that
  // position rather than the last one moved to.
  input.OnMouseButton(false, 300, 960);
  f = Poll(input);
  EXPECT_FALSE(f.pointerDown);
  EXPECT_EQ(f.pointerPosition, Vector2(600, 0));
  EXPECT_FALSE(f.cancel);
}

TEST(WindowInputTest, LosingTheFocusCancelsTheTouchAndLetsGoOfTheKeysOnce) {
  WindowInput input;
  input.SetSizes(100, 200, 100, 200);
  input.OnMouseButton(true, 50, 50);
  input.OnKey(Key::Space, true);
  input.OnKey(Key::Escape, true);
  // This poll takes the presses, so the next frame shows only what the loss of focus did.
  Poll(input);
  input.OnFocus(false);
  InputFrame f = Poll(input);
  EXPECT_TRUE(f.cancel);
  EXPECT_FALSE(f.pointerDown);
  EXPECT_FALSE(f.keysHeld.test(static_cast<std::size_t>(Key::Space)));
  EXPECT_TRUE(f.keysReleased.test(static_cast<std::size_t>(Key::Space)));
  // Escape's release is the back action: letting go of it for a focus loss is not one.
  EXPECT_FALSE(f.keysHeld.test(static_cast<std::size_t>(Key::Escape)));
  EXPECT_FALSE(f.keysReleased.test(static_cast<std::size_t>(Key::Escape)));
  // The cancel and the key releases belong to one frame; a second poll without new events must not
  // repeat them.
  f = Poll(input);
  EXPECT_FALSE(f.cancel);
  EXPECT_FALSE(f.keysReleased.any());
}

// The browser takes a touch away (a system gesture, an alert): the drag ends as a cancel, keys
// stay as they are, and a cancel with no touch held is nothing.
TEST(WindowInputTest, ACancelledTouchEndsTheDragOnceAndLeavesTheKeys) {
  WindowInput input;
  input.SetSizes(100, 200, 200, 400);
  // No touch is down yet, so this call must leave nothing behind for a later poll.
  input.OnCancel();
  EXPECT_FALSE(Poll(input).cancel);
  input.OnMouseButton(true, 50, 50);
  input.OnKey(Key::Space, true);
  Poll(input);
  input.OnCancel();
  InputFrame f = Poll(input);
  EXPECT_TRUE(f.cancel);
  EXPECT_FALSE(f.pointerDown);
  EXPECT_TRUE(f.keysHeld.test(static_cast<std::size_t>(Key::Space)));
  EXPECT_FALSE(f.keysReleased.any());
  EXPECT_FALSE(Poll(input).cancel);
}

// Both events arrive before the poll, so the held state alone would hide the tap. The frame
// reports the press and the release while held is already false, and the next poll reports
// neither.
TEST(WindowInputTest, AKeyTappedBetweenTwoPollsIsSeenGoingDownAndUp) {
  WindowInput input;
  input.OnKey(Key::Escape, true);
  input.OnKey(Key::Escape, false);
  const InputFrame f = Poll(input);
  const auto escape = static_cast<std::size_t>(Key::Escape);
  EXPECT_TRUE(f.keysPressed.test(escape));
  EXPECT_TRUE(f.keysReleased.test(escape));
  EXPECT_FALSE(f.keysHeld.test(escape));
  EXPECT_FALSE(Poll(input).keysPressed.any());
}

TEST(WindowInputTest, TypedCharactersReachTheNextPollOnceAsUtf8) {
  WindowInput input;
  // Backspace and U+007F are dropped, and the other four characters are encoded in one, two, three
  // and four bytes, ten in total.
  for (char32_t c : std::u32string(U"a\u00e9\b\u65e5\x7f\U0001F600")) input.OnCharacter(c);
  EXPECT_EQ(Poll(input).typed, "a\u00e9\u65e5\U0001F600") << "control characters are keys, not text";
  EXPECT_EQ(Poll(input).typed, "");
}

TEST(WindowInputTest, GlfwKeysMapOntoTheEngineKeys) {
  struct Case {
    int glfw;
    Key key;
  };
  for (const Case& c :
       {Case{GLFW_KEY_A, Key::A}, Case{GLFW_KEY_Z, Key::Z}, Case{GLFW_KEY_0, Key::Alpha0},
        Case{GLFW_KEY_9, Key::Alpha9}, Case{GLFW_KEY_F12, Key::F12}, Case{GLFW_KEY_ESCAPE, Key::Escape},
        Case{GLFW_KEY_ENTER, Key::Return}, Case{GLFW_KEY_DOWN, Key::DownArrow}}) {
    // Space is not the expected result of any case, so a call that returned true without setting
    // the key would fail.
    Key key = Key::Space;
    EXPECT_TRUE(Engine::KeyFromGlfw(c.glfw, key)) << c.glfw;
    EXPECT_EQ(key, c.key) << c.glfw;
  }
  Key key;
  // The keypad 5 has no engine key. Only the return value is checked, and key is not read
  // afterwards.
  EXPECT_FALSE(Engine::KeyFromGlfw(GLFW_KEY_KP_5, key));
}

}  // namespace
