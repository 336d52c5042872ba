/*
 * The tests load menu templates from JSON, spawn copies into a scene and check that the listeners
 * declared on a button or a toggle call the named methods with the given values. A scripted tap
 * makes the control run its list, and the component it reaches appends each call to a log that is
 * compared in order. Types have to be registered and the JSON files written before the folder is
 * loaded, and the folder loaded before a menu is spawned. The second test loads one faulty
 * listener at a time and checks the single problem reported for it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/register_types.h"
#include "engine/scripted_touches.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "support/scene_fixture.h"

using namespace Engine;

namespace {

// What the listeners reach: every call is written down, with its value.
struct Receiver : Component {
  std::vector<std::string> calls;
  void Ping() { calls.push_back("Ping"); }
  void Level(int32_t n) { calls.push_back("Level " + std::to_string(n)); }
  // std::to_string prints six decimals, so a listener's 0.5 is logged as "Volume 0.500000"; the
  // expected list builds its entry the same way.
  void Volume(float v) { calls.push_back("Volume " + std::to_string(v)); }
  void Sound(bool on) { calls.push_back(on ? "Sound on" : "Sound off"); }
  void Greet(std::string name) { calls.push_back("Greet " + name); }
  // The string given to Method is the name that a listener's "method" is matched against, and the
  // member function's parameter decides which "arg" fits: Level wants an integer, Ping wants none.
  static void Reflect(Fields<Receiver>& f) {
    f.Method("Ping", &Receiver::Ping)
        .Method("Level", &Receiver::Level)
        .Method("Volume", &Receiver::Volume)
        .Method("Sound", &Receiver::Sound)
        .Method("Greet", &Receiver::Greet);
  }
};

// Menus declare their calls on a base class: the derived class reaches them through Inherit.
struct Panel : Receiver {
  static void Reflect(Fields<Panel>& f) { f.Inherit<Receiver>(); }
};

// As an asset it is named in a listener by "asset" instead of "ref", and its count is read back
// from the database, not from a spawned menu.
struct Tally : Asset {
  int32_t count = 0;
  void Bump() { ++count; }
  static void Reflect(Fields<Tally>& f) { f.Method("Bump", &Tally::Bump); }
};

// A full-screen button over a receiver, and a toggle beside it; the calls cover every kind of
// value, an asset target and the toggle's own value passed on.
constexpr const char* kMenu = R"({"type": "Template", "root": {
  "name": "Menu",
  "components": [{"type": "Canvas"}, {"type": "RectTransform"}, {"type": "EventSystem"}, {"type": "Panel"}],
  "children": [
    {"name": "Play", "components": [
       {"type": "RectTransform", "fields": {"anchorMin": [0, 0.5], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
       {"type": "Image"},
       {"type": "Button", "fields": {"onClick": [
          {"target": {"ref": ""}, "method": "Ping"},
          {"target": {"ref": ""}, "method": "Level", "arg": 3},
          {"target": {"ref": ""}, "method": "Volume", "arg": 0.5},
          {"target": {"ref": ""}, "method": "Greet", "arg": "Ann"},
          {"target": {"asset": "tally"}, "method": "Bump"},
          {"target": {"ref": "Banner"}, "method": "SetActive", "arg": false}]}}]},
    {"name": "Banner"},
    {"name": "Sound", "components": [
       {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0.5], "sizeDelta": [0, 0]}},
       {"type": "Image"},
       {"type": "Toggle", "fields": {"onValueChanged": [{"target": {"ref": ""}, "method": "Sound"}]}}]}
  ]
}})";

class UiListenersTest : public TestSupport::SceneFixture {
 protected:
  // The JSON names these types, so they are registered before a test body can load a folder.
  UiListenersTest() {
    RegisterEngineTypes();
    TypeRegistry::Component<Receiver>("Receiver");
    TypeRegistry::Component<Panel>("Panel");
    TypeRegistry::DataAsset<Tally>("Tally");
    Input::Install(scene, touches);
  }
  // Plays one press and release at the target's centre and runs frames until the script is used
  // up, so the effects can be checked as soon as it returns. The target must have a RectTransform.
  void Tap(GameObject& target) {
    touches.Script().Press(target.GetComponent<RectTransform>()->ScreenRect().Center()).Release().Wait(1);
    while (!touches.Finished()) scene.Frame(1.0f / 60);
  }
  // The result of Find is used unchecked, so the path must name an existing descendant of root.
  static GameObject& Child(GameObject& root, const char* path) {
    return root.Transform().Find(path)->GameObject();
  }

  ScriptedTouches touches;
};

TEST_F(UiListenersTest, DeclaredListenersRunOnTapsInTheirOwnCopy) {
  Write("menu.json", kMenu);
  Write("tally.json", R"({"type": "Tally"})");
  ASSERT_TRUE(LoadAssets()) << FirstProblem();
  GameObject& first = Spawn("menu");
  GameObject& second = Spawn("menu");
  // The copies cover the same screen: the second one waits, inactive, to be tapped in code.
  second.SetActive(false);

  int codeListener = 0;
  Child(first, "Play").GetComponent<Button>()->onClick.Add([&] { ++codeListener; });
  Tap(Child(first, "Play"));
  Tap(Child(first, "Sound"));  // toggles start on: this turns the sound off
  Tap(Child(first, "Sound"));

  // The tap on Play logs the first four entries in the order of its onClick list; Bump and
  // SetActive act on other targets and leave no entry here. The two taps on Sound add the last
  // two, which makes six.
  EXPECT_EQ(first.GetComponent<Receiver>()->calls,
            (std::vector<std::string>{"Ping", "Level 3", "Volume " + std::to_string(0.5f), "Greet Ann",
                                      "Sound off", "Sound on"}));
  EXPECT_EQ(codeListener, 1) << "listeners added in code still run, after the declared ones";
  EXPECT_EQ(db.Load<Tally>("tally")->count, 1) << "an asset target is shared by every copy";
  EXPECT_TRUE(second.GetComponent<Receiver>()->calls.empty()) << "a copy's calls reach its own receiver";
  EXPECT_FALSE(Child(first, "Banner").ActiveSelf()) << "an object's own SetActive is callable";
  EXPECT_TRUE(Child(second, "Banner").ActiveSelf());

  second.SetActive(true);
  // Only the first copy's toggle was tapped, so this one is still on and setting it to false is a
  // real change that runs its listener.
  Child(second, "Sound").GetComponent<Toggle>()->SetIsOn(false);
  EXPECT_EQ(second.GetComponent<Receiver>()->calls, std::vector<std::string>{"Sound off"});
  // Still the four entries from Play and two from Sound: the second copy's toggle added nothing to
  // the first copy's log.
  EXPECT_EQ(first.GetComponent<Receiver>()->calls.size(), 6u);

  // A destroyed target is skipped, not called.
  scene.Destroy(second.GetComponent<Receiver>());
  scene.Frame(1.0f / 60);
  // No expectation follows: the point is that the toggle can change with its listener's target
  // gone and the call still returns.
  Child(second, "Sound").GetComponent<Toggle>()->SetIsOn(true);
}

// One faulty listener and the place and wording of the problem it must cause.
struct ListenerProblem {
  const char* what;
  // The JSON of a single listener; the loop puts it into a list before it goes into the menu,
  // except in the case that tests a missing list.
  const char* call;
  const char* pointer;  // below the button's onClick list
  // Only a part of the reported text, since it is searched for within the whole message.
  const char* message;
};

TEST_F(UiListenersTest, MistakesAreReportedAtLoadWithFileAndPointer) {
  const ListenerProblem cases[] = {
      {"a misspelt method", R"({"target": {"ref": ""}, "method": "Pnig"})", "/0/method",
       "no component of \"Menu\" has a method \"Pnig\""},
      {"a target without the method", R"({"target": {"ref": "Play"}, "method": "Ping"})", "/0/method",
       "no component of \"Play\""},
      {"a missing target", R"({"target": {"ref": "Nope"}, "method": "Ping"})", "/0/target",
       "no object \"Nope\""},
      {"an asset without methods", R"({"target": {"asset": "tally"}, "method": "Ping"})", "/0/method",
       "the asset \"tally\" has no method \"Ping\""},
      {"a template as the target", R"({"target": {"asset": "menu"}, "method": "Ping"})", "/0/target",
       "a template cannot be called"},
      {"a wrong value", R"({"target": {"ref": ""}, "method": "Level", "arg": "three"})", "/0/arg",
       "\"Level\" takes an integer, not a string"},
      {"a value for no parameter", R"({"target": {"ref": ""}, "method": "Ping", "arg": 1})", "/0/arg",
       "\"Ping\" takes nothing"},
      {"a missing value", R"({"target": {"ref": ""}, "method": "Greet"})", "/0", "give it as \"arg\""},
      {"a click has no value to pass", R"({"target": {"ref": ""}, "method": "Sound"})", "/0",
       "give it as \"arg\""},
      {"an unknown member", R"({"target": {"ref": ""}, "method": "Ping", "args": 1})", "/0/args",
       "unknown member"},
      {"not a list", R"({"target": {"ref": ""}, "method": "Ping"})", "", "expected a list"},
  };
  Write("tally.json", R"({"type": "Tally"})");
  for (const ListenerProblem& c : cases) {
    SCOPED_TRACE(c.what);
    // Wrapping the listener in brackets makes it entry 0, which is why the pointers start with
    // "/0". An empty pointer marks the case where the object stands bare, so the fault lies at
    // onClick itself.
    const std::string list = std::string(c.pointer).empty() ? c.call : "[" + std::string(c.call) + "]";
    Write("menu.json", R"({"type": "Template", "root": {"name": "Menu", "components": [{"type": "Receiver"}],
      "children": [{"name": "Play", "components": [{"type": "RectTransform"}, {"type": "Button", "fields": {"onClick": )" +
                           list + "}}]}]}}");
    // A new database for each case keeps the problems of earlier cases out of the count below.
    AssetDatabase fresh;
    EXPECT_FALSE(fresh.LoadFolder(dir.Path()));
    // Exactly one problem means that a mistake sets off no follow-up reports. It has to be an
    // ASSERT, because front() below needs a non-empty list.
    ASSERT_EQ(fresh.Problems().size(), 1u)
        << (fresh.Problems().empty() ? "" : fresh.Problems()[1].ToString());
    const AssetProblem& p = fresh.Problems().front();
    EXPECT_EQ(p.file, "menu.json");
    // Play is child 0 of the root and Button is its component 1, after RectTransform. A wrong
    // value is thus reported at "/root/children/0/components/1/fields/onClick/0/arg".
    EXPECT_EQ(p.pointer, "/root/children/0/components/1/fields/onClick" + std::string(c.pointer));
    EXPECT_NE(p.message.find(c.message), std::string::npos) << p.ToString();
  }
}

}  // namespace
