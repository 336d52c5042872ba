/*
 * Exercises a text field through scripted taps, keys and typed text as well as by direct calls,
 * and checks its text, caret, events and drawn caret bar. The fixture builds a field with a label
 * and a hint and logs the field's three callbacks in the order they fire. Characters count only
 * while the field is focused, so each test first taps it or activates it by code. Editing ends on
 * Return, on a touch elsewhere or on deactivation.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scripted_touches.h"
#include "engine/text.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/ui_mesh.h"
#include "support/frame.h"
#include "tests/engine/ui_fixture.h"

using namespace Engine;

namespace {

using TestSupport::kFrame;

class UiInputFieldTest : public UiTest::CanvasFixture {
 protected:
  // The initializers depend on the declaration order: AddField, label and hint all use rect. The
  // field spans 100 to 500 across and 100 to 180 up, so the tests' press at (200, 140) lands on
  // it. The event system is what carries that press to the field.
  UiInputFieldTest()
      : rect(Element("Field", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 80}})),
        field(AddField()),
        label(scene.CreateGameObject("Label", &rect.Transform()).AddComponent<Text>()),
        hint(scene.CreateGameObject("Hint", &rect.Transform()).AddComponent<Text>()) {
    scene.CreateGameObject("EventSystem").AddComponent<EventSystem>();
    Input::Install(scene, touches);
    field.textComponent = &label;
    field.placeholder = &hint;
    field.onValueChanged.Add([this](const std::string& s) { log.push_back("changed " + s); });
    field.onSubmit.Add([this](const std::string& s) { log.push_back("submit " + s); });
    field.onEndEdit.Add([this](const std::string& s) { log.push_back("end " + s); });
  }
  // The scene outlives the log; its teardown would end the editing into a log already gone.
  ~UiInputFieldTest() override { field.DeactivateInputField(); }
  // The image gives the field's object a graphic for the touch raycast to hit.
  InputField& AddField() {
    rect.GameObject().AddComponent<Image>();
    return rect.GameObject().AddComponent<InputField>();
  }
  // Hands the characters straight to the field, past the input system and without running a frame.
  void Type(const std::u32string& characters) {
    for (char32_t c : characters) field.TypeCharacter(c);
  }
  void Play() {
    while (!touches.Finished()) scene.Frame(kFrame);
    scene.Frame(kFrame);
  }

  ScriptedTouches touches;
  RectTransform& rect;
  InputField& field;
  Text& label;
  Text& hint;
  std::vector<std::string> log;
};

TEST_F(UiInputFieldTest, EditsKeepWholeCharactersAndTheLimit) {
  struct Case {
    const char* what;
    int limit;
    std::u32string typed;
    int left;        // caret moves to the left before the next part
    int backspaces;  // then deletes before the caret
    std::u32string more;
    std::string expected;
    int caret;
  };
  // Each row types, moves the caret left, deletes, then types more, with positions counted in
  // characters and not bytes. In the Cyrillic row the caret goes from 4 to 3, the backspace
  // removes the third letter, and typing it again restores the text with the caret at 3. The limit
  // row keeps three characters although they take nine bytes.
  const Case cases[] = {
      {"plain typing", 0, U"hello", 0, 0, U"", "hello", 5},
      {"backspace removes a whole accented letter", 0, U"caf\u00e9", 0, 1, U"e", "cafe", 4},
      {"typing in the middle", 0, U"ac", 1, 0, U"b", "abc", 2},
      {"Cyrillic and Japanese", 0, U"\u043c\u0438\u0440\u65e5", 1, 1, U"\u0440", "\u043c\u0438\u0440\u65e5",
       3},
      {"the limit counts characters", 3, U"\u65e5\u672c\u8a9e\u3067\u3059", 0, 0, U"", "\u65e5\u672c\u8a9e",
       3},
      {"control characters are ignored", 0, U"a\tb\n\x7f", 0, 0, U"", "ab", 2},
      {"backspace at the start does nothing", 0, U"ab", 2, 3, U"", "ab", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All rows share one field, so editing is ended and the text emptied before the next limit is
    // set.
    field.DeactivateInputField();
    field.SetText("");
    field.characterLimit = c.limit;
    field.ActivateInputField();
    Type(c.typed);
    field.SetCaretPosition(field.CaretPosition() - c.left);
    for (int i = 0; i < c.backspaces; ++i) field.Backspace();
    Type(c.more);
    EXPECT_EQ(field.text(), c.expected);
    EXPECT_EQ(field.CaretPosition(), c.caret);
    // No frame has run since the typing, so the label must be updated by the edit itself.
    EXPECT_EQ(label.text(), c.expected);
  }
}

TEST_F(UiInputFieldTest, TapEditsAndReturnSubmitsOnce) {
  EXPECT_TRUE(hint.Enabled());
  field.TypeCharacter(U'x');
  EXPECT_EQ(field.text(), "") << "typing before a tap goes nowhere";

  touches.Script().Press({200, 140}).Release();
  Play();
  ASSERT_TRUE(field.IsFocused());
  EXPECT_TRUE(field.CaretVisible());
  // A limit of 0 means none, so the first call keeps all five characters. Setting the same text
  // again under a limit of 2 must still cut it, even though the caller's string has not changed.
  field.SetText("\u65e5\u672c\u8a9e\u3067\u3059");
  field.characterLimit = 2;
  field.SetText("\u65e5\u672c\u8a9e\u3067\u3059");
  EXPECT_EQ(field.text(), "\u65e5\u672c") << "a text set by code keeps the limit too";
  field.characterLimit = 0;
  field.SetText("");
  // Drops the events of the setup above, so the final comparison covers only the typing and the
  // two keys.
  log.clear();
  Type(U"Bo");
  EXPECT_FALSE(hint.Enabled());
  touches.Script().TapKey(Key::Backspace).TapKey(Key::Return);
  Play();
  EXPECT_FALSE(field.IsFocused());
  // Each edit reports the whole new text, and Return gives one submit followed by one end.
  EXPECT_EQ(log, (std::vector<std::string>{"changed B", "changed Bo", "changed B", "submit B", "end B"}));
}

TEST_F(UiInputFieldTest, TheCharacterStreamTypesIntoTheFocusedFieldEachFrame) {
  touches.Script().Type("x");
  Play();
  EXPECT_EQ(field.text(), "") << "nothing is focused";

  touches.Script().Press({200, 140}).Release();
  Play();
  ASSERT_TRUE(field.IsFocused());
  log.clear();
  // The wait keeps the script going past the typing frame, so the next two frames can be looked at
  // singly: the text is there on the first and gone on the second.
  touches.Script().Type("\u65e5\u00e9").Wait(1);
  scene.Frame(kFrame);
  EXPECT_EQ(Input::InputString(), "\u65e5\u00e9");
  scene.Frame(kFrame);
  EXPECT_EQ(Input::InputString(), "") << "the text is the frame's, not kept";
  // Typed before Return on one frame: the text is in before the submit.
  touches.TypeText("!");
  touches.Script().TapKey(Key::Return);
  Play();
  EXPECT_EQ(log, (std::vector<std::string>{"changed \u65e5", "changed \u65e5\u00e9", "changed \u65e5\u00e9!",
                                           "submit \u65e5\u00e9!", "end \u65e5\u00e9!"}));
}

TEST_F(UiInputFieldTest, TouchElsewhereEndsEditingWithoutSubmitting) {
  field.SetText("Ann");
  touches.Script().Press({200, 140}).Release();
  Play();
  ASSERT_TRUE(field.IsFocused());
  log.clear();
  // Nothing is drawn at this spot, so a press that hits no object must also end the editing. Only
  // "end" is logged, because the text did not change and was not submitted.
  touches.Script().Press({900, 1500}).Release();
  Play();
  EXPECT_FALSE(field.IsFocused());
  EXPECT_EQ(log, (std::vector<std::string>{"end Ann"}));

  field.interactable = false;
  touches.Script().Press({200, 140}).Release();
  Play();
  EXPECT_FALSE(field.IsFocused()) << "a field that is not interactable does not edit";
}

// The caret is the label's plain-colour bar: the only red vertices, since the label is red.
struct CaretBar {
  bool shown = false;
  float left = 0, right = 0, bottom = 0, top = 0;
  float Middle() const { return (left + right) / 2; }
};

CaretBar FindCaret(const Canvas& canvas) {
  UIMesh mesh;
  canvas.BuildMesh(mesh);
  CaretBar bar;
  int corners = 0;
  for (const UIVertex& v : mesh.Vertices()) {
    // The field's own image has no sprite and so is plain colour too, but it is white; the green
    // channel tells it from the red caret. The label therefore has to be red before this is
    // called.
    if (v.source != UISource::Plain || v.color.g > 0.5f) continue;
    // The first corner sets all four bounds. Starting from the zeros in the struct would hold left
    // and bottom at 0.
    if (corners++ == 0) {
      bar = {true, v.position.x, v.position.x, v.position.y, v.position.y};
    }
    bar.left = std::min(bar.left, v.position.x);
    bar.right = std::max(bar.right, v.position.x);
    bar.bottom = std::min(bar.bottom, v.position.y);
    bar.top = std::max(bar.top, v.position.y);
  }
  // One bar is four corners; eight would mean that the caret was drawn twice.
  EXPECT_TRUE(corners == 0 || corners == 4) << corners << " caret corners";
  return bar;
}

TEST_F(UiInputFieldTest, TheCaretIsDrawnAtTheTypedTextBlinkingWhileEditing) {
  auto& labelRect = label.GameObject().AddComponent<RectTransform>();
  // Anchors on opposite corners with no extra size stretch the label over the whole field, so area
  // below equals the field's rectangle.
  labelRect.SetAnchorMin({0, 0});
  labelRect.SetAnchorMax({1, 1});
  labelRect.SetSizeDelta({0, 0});
  label.alignment = TextAlignment::Left;
  label.color = Color{1, 0, 0, 1};
  const Rect area = labelRect.ScreenRect();
  // Screen x of a face quad's edge: the canvas is at its reference size, so units are pixels.
  auto faceX = [&](int face, bool right) {
    int k = 0;
    // The index advances only for face quads, because && skips the increment for other layers.
    // Face 0 is then the first letter even if a shadow or outline quad comes before it.
    for (const GlyphQuad& q : label.Layout().quads)
      if (q.layer == QuadLayer::Face && k++ == face) return area.x + (right ? q.x1 : q.x0);
    ADD_FAILURE() << "no face " << face;
    return 0.0f;
  };
  auto lineEnd = [&] {
    const TextLine& line = label.Layout().lines.back();
    return area.x + line.x + line.width;
  };
  const float tolerance = 0.5f;

  EXPECT_FALSE(FindCaret(canvas).shown) << "no caret before editing";
  touches.Script().Press({200, 140}).Release();
  Play();
  ASSERT_TRUE(field.IsFocused());
  CaretBar bar = FindCaret(canvas);
  ASSERT_TRUE(bar.shown) << "an empty field being edited shows its caret";
  EXPECT_NEAR(bar.Middle(), area.x, tolerance) << "where the first character will go";
  EXPECT_GT(bar.top - bar.bottom, 0.6f * static_cast<float>(label.fontSize));
  EXPECT_LT(bar.right - bar.left, 0.2f * static_cast<float>(label.fontSize));
  EXPECT_FALSE(hint.Enabled()) << "the hint steps aside while editing";

  Type(U"ab");
  bar = FindCaret(canvas);
  ASSERT_TRUE(bar.shown);
  EXPECT_NEAR(bar.Middle(), lineEnd(), tolerance) << "after the text";
  // The caret may reach back over the right edge of the "b" by no more than a tenth of the font
  // size.
  EXPECT_GT(bar.left, faceX(1, true) - 0.1f * static_cast<float>(label.fontSize));
  const float afterAb = bar.Middle();
  Type(U"日");
  bar = FindCaret(canvas);
  EXPECT_NEAR(bar.Middle(), lineEnd(), tolerance) << "it moves with each typed character";
  EXPECT_GT(bar.Middle(), afterAb + 0.5f * static_cast<float>(label.fontSize));
  const float afterKanji = bar.Middle();
  Type(U" ");
  EXPECT_GT(FindCaret(canvas).Middle(), afterKanji + 0.2f * static_cast<float>(label.fontSize))
      << "a typed space moves it too, though the line's width leaves trailing spaces out";
  // Index 1 lies between "a" and "b", so the bar must stand at the left edge of face 1.
  field.SetCaretPosition(1);
  EXPECT_NEAR(FindCaret(canvas).Middle(), faceX(1, false), tolerance) << "at the caret's index";
  field.SetCaretPosition(3);

  // Half a second on, half off, in real time even with the game paused.
  Time::SetTimeScale(0);
  // Frames of 0.3 s sample the blink near 0.3, 0.6, 0.9 and 1.2 s: on during the first half
  // second, off twice, and on again once a full second has passed.
  const bool shown[] = {true, false, false, true};
  for (bool expected : shown) {
    scene.Frame(0.3f);
    EXPECT_EQ(FindCaret(canvas).shown, expected) << "at " << Time::UnscaledTime();
  }
  // The time scale is shared by the whole program, so leaving it at 0 would pause the tests that
  // run after this one.
  Time::SetTimeScale(1);

  field.DeactivateInputField();
  // Checked once before a frame runs and once after, so the bar must go at the moment editing ends
  // and the blink must not bring it back.
  EXPECT_FALSE(FindCaret(canvas).shown) << "no caret once editing ends";
  scene.Frame(kFrame);
  EXPECT_FALSE(FindCaret(canvas).shown);
}

}  // namespace
