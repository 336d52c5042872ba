/*
 * One test follows a menu template from JSON text to a working copy on the screen. It writes the
 * menu and its texture to a temporary folder, loads them, instantiates the menu and compares
 * component fields with the JSON. It then plays scripted taps on that same copy, so references,
 * layout and input are checked together. The field checks come before the taps because the second
 * tap changes the toggle.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/assets.h"
#include "engine/register_types.h"
#include "engine/scripted_touches.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "support/temp_dir.h"

using namespace Engine;

namespace {

// References such as "Safe/Play" are paths below the root, the same form the test passes to Find.
// The On and Off images have raycastTarget false, which leaves Sound's own image as the target for
// a tap on the toggle.
constexpr const char* kMenu = R"({"type": "Template", "root": {
  "name": "Menu",
  "components": [{"type": "Canvas", "fields": {"referenceResolution": [1080, 1920], "match": 0.5, "sortingOrder": 2}},
                 {"type": "RectTransform"}, {"type": "EventSystem", "fields": {"dragThreshold": 24}}],
  "children": [
    {"name": "Safe", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                                    {"type": "SafeArea"}, {"type": "CanvasGroup", "fields": {"alpha": 0.5, "blocksRaycasts": true}}],
     "children": [
       {"name": "Play", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                                               "anchoredPosition": [0, 200], "sizeDelta": [600, 160]}},
          {"type": "Image", "fields": {"sprite": {"asset": "panel"}, "type": "Sliced", "border": [24, 24, 24, 24],
                                       "fillCenter": false, "color": "#FFCC00"}},
          {"type": "Button", "fields": {"targetGraphic": {"ref": "Safe/Play"}, "pressedScale": 0.95,
                                        "pressedColor": [0.5, 0.5, 0.5]}}]},
       {"name": "Sound", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                               "anchoredPosition": [-40, -40], "sizeDelta": [120, 120]}},
          {"type": "Image", "fields": {"type": "Filled", "fillMethod": "Radial360", "fillOrigin": 2,
                                       "fillClockwise": false, "fillAmount": 0.75, "raycastTarget": true}},
          {"type": "Toggle", "fields": {"isOn": false, "graphic": {"ref": "Safe/Sound/On"}, "offGraphic": {"ref": "Safe/Sound/Off"}}}],
        "children": [
          {"name": "On", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"raycastTarget": false}}]},
          {"name": "Off", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"raycastTarget": false}}]}]},
       {"name": "Name", "components": [{"type": "RectTransform"}, {"type": "Image"},
                                       {"type": "InputField", "fields": {"text": "Ann", "characterLimit": 12}}]}
     ]}
  ]
}})";

TEST(UiTemplate, DesignerFieldsComeFromJsonAndSurviveInstantiation) {
  RegisterEngineTypes();
  TestSupport::TempDir dir;
  // The stream is a temporary that closes at the end of this statement, so the text is on disk
  // before the folder is loaded. The same holds for the next file.
  std::ofstream(dir.File("menu.json")) << kMenu;
  std::ofstream(dir.File("panel.json"))
      << R"({"type": "Texture", "fields": {"recipe": "solid", "width": 96, "height": 96, "colors": [[1, 1, 1, 1]]}})";
  AssetDatabase db;
  const bool loaded = db.LoadFolder(dir.Path());
  // Each problem is added as a non-fatal failure before the assertion on the next line stops the
  // test, so a broken template shows its whole list of problems.
  for (const AssetProblem& p : db.Problems()) ADD_FAILURE() << p.ToString();
  ASSERT_TRUE(loaded);

  Scene scene;
  ScriptedTouches touches;
  // Input is connected before the menu is created; the script stays empty until the field checks
  // are done.
  Input::Install(scene, touches);
  GameObject& menu = scene.Instantiate(*db.Load<GameObject>("menu"));
  auto* canvas = menu.GetComponent<Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_FLOAT_EQ(canvas->match, 0.5f);
  EXPECT_EQ(canvas->sortingOrder, 2);
  EXPECT_FLOAT_EQ(menu.GetComponent<EventSystem>()->dragThreshold, 24);
  EXPECT_FLOAT_EQ(menu.Transform().Find("Safe")->GameObject().GetComponent<CanvasGroup>()->alpha, 0.5f);

  GameObject& play = menu.Transform().Find("Safe/Play")->GameObject();
  auto* image = play.GetComponent<Image>();
  EXPECT_EQ(image->type, ImageType::Sliced);
  EXPECT_EQ(image->border, (Vector4{24, 24, 24, 24}));
  EXPECT_FALSE(image->fillCenter);
  // The sprite is compared by address: the copy uses the very texture the database holds under
  // "panel", not a duplicate.
  EXPECT_EQ(image->sprite.Get(), db.Load<Texture>("panel"));
  auto* button = play.GetComponent<Button>();
  EXPECT_EQ(button->TargetGraphic(), image) << "the reference points into the copy";
  EXPECT_FLOAT_EQ(button->pressedScale, 0.95f);
  // Anchor and pivot are both at the bottom centre, so the lower edge lies at anchoredPosition.y,
  // 200, and the width is sizeDelta.x, 600. The rectangle is in screen pixels, so these numbers
  // need a canvas scale of 1.
  const Rect at = play.GetComponent<RectTransform>()->ScreenRect();
  EXPECT_NEAR(at.width, 600, 1e-3f);
  EXPECT_NEAR(at.y, 200, 1e-3f);

  GameObject& sound = menu.Transform().Find("Safe/Sound")->GameObject();
  auto* dial = sound.GetComponent<Image>();
  EXPECT_EQ(dial->fillMethod, FillMethod::Radial360);
  EXPECT_EQ(dial->fillOrigin, 2);
  EXPECT_FALSE(dial->fillClockwise);
  EXPECT_FLOAT_EQ(dial->FillAmount(), 0.75f);
  auto* toggle = sound.GetComponent<Toggle>();
  EXPECT_FALSE(toggle->IsOn());
  // With isOn false in the JSON, the off graphic is the one showing, before a single frame has
  // run.
  EXPECT_FALSE(toggle->graphic->Enabled());
  EXPECT_TRUE(toggle->offGraphic->Enabled());

  auto* field = menu.Transform().Find("Safe/Name")->GameObject().GetComponent<InputField>();
  EXPECT_EQ(field->text(), "Ann");
  EXPECT_EQ(field->characterLimit, 12);

  // The copy works: a tap on the button clicks, a tap on the toggle switches it on.
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });
  // At a canvas scale of 1 the first press lands at (540, 280), from 200 plus half of 160. The
  // second lands at (980, 1820), which is 40 plus half of 120 in from the top right corner. The
  // Wait keeps the two taps apart.
  touches.Script()
      .Press(at.Center())
      .Release()
      .Wait(1)
      .Press(sound.GetComponent<RectTransform>()->ScreenRect().Center())
      .Release();
  while (!touches.Finished()) scene.Frame(1.0f / 60);
  // The script ends on a release with no Wait after it, so one more frame runs before the results
  // are read.
  scene.Frame(1.0f / 60);
  EXPECT_EQ(clicks, 1);
  // The JSON started the toggle off, so one tap turns it on; a tap counted twice would leave it
  // off again.
  EXPECT_TRUE(toggle->IsOn());
}

}  // namespace
