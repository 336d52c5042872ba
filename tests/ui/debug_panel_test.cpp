/*
 * Tests the debug panel at three levels: a toggle wired by hand, the level browser inside a
 * running game, and the shipped template loaded from the assets. In each, scripted touches are
 * queued first and take effect only as frames are stepped, after which the tests look at which
 * parts are shown. The development build flag is global and decides whether the toggle starts
 * locked, so the two panel fixtures set it before anything wakes and put the build's own value
 * back at the end.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_controller.h"
#include "engine/input.h"
#include "engine/platform.h"
#include "engine/screen.h"
#include "engine/scripted_touches.h"
#include "engine/text.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "gameflow/core_controller.h"
#include "integration/game_fixture.h"
#include "support/frame.h"
#include "support/shipped_assets.h"
#include "tests/engine/ui_fixture.h"
#include "toolkit/ui/ui_debug_toggle.h"
#include "toolkit/ui/ui_hold_button.h"
#include "ui/ui_debug.h"

namespace {

using Vorn::Toolkit::UI::UIDebugToggle;
using Vorn::Toolkit::UI::UIHoldButton;

using TestSupport::kFrame;
// Points on the screen, far enough apart that the 120 by 120 boxes centred on them do not overlap:
// the toggle spans x from 40 to 160, the hold button from 920 to 1040.
const Engine::Vector2 kToggleAt{100, 1800};
const Engine::Vector2 kHoldAt{980, 1800};
const Engine::Vector2 kFieldAt{540, 960};
// Anchors at opposite corners with no offset and no extra size stretch an element over its whole
// parent.
const UiTest::Layout kFill{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};

// The panel as a device build has it: toggle, hold button, password field, and the three parts
// it shows or hides, all under a root that wakes once everything is wired.
class DebugToggleTest : public ::testing::Test, public UiTest::CanvasWorld {
 protected:
  // The root is switched off before any component goes under it, so nothing there wakes during the
  // wiring. A test can still change fields until it calls Wake.
  DebugToggleTest() {
    Engine::Platform::SetDevelopmentBuild(false);
    scene.CreateGameObject("EventSystem").AddComponent<Engine::EventSystem>();
    Engine::Input::Install(scene, touches);
    root = &Element("Debug", kFill);
    root->GameObject().SetActive(false);

    Engine::RectTransform& toggleRect = Box("Toggle", kToggleAt);
    toggleRect.GameObject().AddComponent<Engine::Button>();
    auto& toggleGroup = toggleRect.GameObject().AddComponent<Engine::CanvasGroup>();
    hold = &Box("Hold", kHoldAt).GameObject().AddComponent<UIHoldButton>();
    hold->holdDuration = 0.5f;
    // Counts the firings apart from the panel's state, so a hold that fires twice is noticed even
    // if the panel ends up looking right.
    hold->onHold.Add([this] { ++holds; });
    Engine::RectTransform& password = Element("Password", kFill, root);
    Engine::RectTransform& fieldRect = Box("Field", kFieldAt, &password);
    field = &fieldRect.GameObject().AddComponent<Engine::InputField>();

    toggle = &root->GameObject().AddComponent<UIDebugToggle>();
    toggle->debugToggle = &toggleGroup;
    toggle->nonLockedPanel = &Element("Open", {}, root).GameObject();
    toggle->lockedPanel = &Element("Locked", {}, root).GameObject();
    toggle->passwordPanel = &password.GameObject();
    toggle->holdUnlockButton = hold;
    toggle->passInput = field;
    toggle->password = "crush-42";
  }
  // Input was installed with a reference to touches, so it is uninstalled here, while that member
  // still exists.
  ~DebugToggleTest() override {
    Engine::Input::Uninstall(scene);
    Engine::Platform::SetDevelopmentBuild(TILTCRUSH_DEVELOPMENT_BUILD != 0);
  }

  // Anchored to the parent's lower left corner with a centred pivot. As the parents used here fill
  // the screen, the centre passed in is also the point to press.
  Engine::RectTransform& Box(const std::string& name, Engine::Vector2 centre,
                             Engine::RectTransform* parent = nullptr) {
    Engine::RectTransform& rect =
        Element(name, {{0, 0}, {0, 0}, {0.5f, 0.5f}, centre, {120, 120}}, parent ? parent : root);
    rect.GameObject().AddComponent<Engine::Image>();
    return rect;
  }
  void Wake() { root->GameObject().SetActive(true); }
  void Play() {
    while (!touches.Finished()) scene.Frame(kFrame);
    // One more frame after the script has run out lets the effects of the last touch show. It also
    // counts towards the time between two calls.
    scene.Frame(kFrame);
  }
  // Taps on the toggle; pauses[i] frames of nothing follow the i-th tap (each tap is two frames).
  void Taps(const std::vector<int>& pauses) {
    for (int pause : pauses) touches.Script().Press(kToggleAt).Release().Wait(pause);
    Play();
  }
  // Taps the field to focus it, types, and submits with Return. It does not clear the field, so
  // callers empty it before each new attempt.
  void TypePassword(const std::string& text) {
    touches.Script().Press(kFieldAt).Release().Type(text).TapKey(Engine::Key::Return);
    Play();
  }
  // Looks at the whole chain of parents, so a part that is switched on under a hidden parent
  // counts as hidden.
  bool Shown(const Engine::GameObject* part) const { return part->ActiveInHierarchy(); }
  bool OpenPart() const { return Shown(toggle->nonLockedPanel.Get()); }
  bool LockedPart() const { return Shown(toggle->lockedPanel.Get()); }
  bool PasswordEntry() const { return Shown(toggle->passwordPanel.Get()); }

  Engine::ScriptedTouches touches;
  Engine::RectTransform* root = nullptr;
  UIDebugToggle* toggle = nullptr;
  UIHoldButton* hold = nullptr;
  Engine::InputField* field = nullptr;
  int holds = 0;
};

TEST_F(DebugToggleTest, StartsHiddenAndLockedWithAnInvisibleToggle) {
  Wake();
  EXPECT_TRUE(toggle->passwordLocked);
  EXPECT_FALSE(OpenPart());
  EXPECT_FALSE(LockedPart());
  EXPECT_FALSE(PasswordEntry());
  EXPECT_EQ(toggle->debugToggle->alpha, 0);
}

struct TapCase {
  const char* name;
  std::vector<int> pauses;  // frames after each tap; a tap and its pause are 2 + pause frames
  bool opens;
};

class DebugToggleTaps : public DebugToggleTest, public ::testing::WithParamInterface<TapCase> {};

// Frames are 1/60 s, so a pause of 4 puts taps 6 frames or 0.1 s apart, and a pause of 16 puts
// them 18 frames or 0.3 s apart. The first is quick enough to count and the second is not. Opening
// while locked shows the password entry, never the locked part.
TEST_P(DebugToggleTaps, OpenOnlyOnEnoughQuickTaps) {
  Wake();
  Taps(GetParam().pauses);
  EXPECT_EQ(OpenPart(), GetParam().opens);
  EXPECT_EQ(PasswordEntry(), GetParam().opens);
  EXPECT_FALSE(LockedPart());
  EXPECT_EQ(toggle->debugToggle->alpha, GetParam().opens ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, DebugToggleTaps,
    ::testing::Values(TapCase{"FourQuick", {4, 4, 4, 0}, true},  // 0.1 s apart
                      TapCase{"ThreeQuick", {4, 4, 0}, false},
                      TapCase{"SlowLast", {4, 4, 16, 0}, false},  // 0.3 s before the last
                      TapCase{"AllSlow", {16, 16, 16, 16, 16, 0}, false},
                      // A slow tap restarts the count at 1: four quick ones after it still open.
                      TapCase{"SlowThenFourQuick", {16, 4, 4, 4, 0}, true}),
    [](const ::testing::TestParamInfo<TapCase>& tap) { return std::string(tap.param.name); });

TEST_F(DebugToggleTest, ReopensAtOnceWithinTheTapWindowOfTheLastCountedTap) {
  Wake();
  Taps({4, 4, 4, 4});  // opened by the fourth tap
  ASSERT_TRUE(OpenPart());
  Taps({4});  // closes
  EXPECT_FALSE(OpenPart());
  Taps({0});  // the count was not reset when it opened
  EXPECT_TRUE(OpenPart());
}

TEST_F(DebugToggleTest, HoldingTheHoldButtonOpensItOnceAndAnEarlyReleaseDoesNothing) {
  Wake();
  // The 40 idle frames are longer than the 0.5 s hold, so a timer that kept running after the
  // release would fire in them and be caught.
  touches.Script().Press(kHoldAt).Hold(20).Release().Wait(40);  // 0.35 s held
  Play();
  EXPECT_EQ(holds, 0);
  EXPECT_FALSE(OpenPart());
  touches.Script().Press(kHoldAt).Hold(90).Release();  // 1.5 s held: past the duration thrice
  Play();
  EXPECT_EQ(holds, 1);
  EXPECT_TRUE(OpenPart());
  EXPECT_TRUE(PasswordEntry());
  EXPECT_FALSE(LockedPart());
}

TEST_F(DebugToggleTest, OnlyTheRightPasswordOpensTheLockedPart) {
  Wake();
  Taps({4, 4, 4, 0});
  // One character short, another case, a trailing space and nothing at all: the match has to be
  // exact, with no trimming and no folding of case.
  for (const char* wrong : {"crush-4", "CRUSH-42", "crush-42 ", ""}) {
    field->SetText("");
    TypePassword(wrong);
    // Shows that the text really reached the field, so the refusal is about the password and not
    // about lost typing.
    EXPECT_EQ(field->text(), wrong);
    EXPECT_FALSE(LockedPart()) << wrong;
    EXPECT_TRUE(PasswordEntry()) << wrong;
    EXPECT_TRUE(toggle->passwordLocked) << wrong;
  }
  field->SetText("");
  TypePassword("crush-42");
  EXPECT_TRUE(LockedPart());
  EXPECT_FALSE(PasswordEntry());
  EXPECT_TRUE(OpenPart());
  // Unlocked, one tap closes and one opens, the toggle staying visible in between.
  Taps({20});
  EXPECT_FALSE(OpenPart());
  EXPECT_EQ(toggle->debugToggle->alpha, 1);
  Taps({0});
  EXPECT_TRUE(LockedPart());
}

TEST_F(DebugToggleTest, ASubmitButtonChecksTheFieldsText) {
  Engine::RectTransform& submitRect = Box("Submit", {540, 700});
  auto& submit = submitRect.GameObject().AddComponent<Engine::Button>();
  // Assigned while the root still sleeps, so the button is in place when the toggle wakes.
  toggle->passSumbitButton = &submit;
  Wake();
  // Opens the panel without taps. The text is then set directly and Return is never pressed, which
  // leaves the button as the only way to submit.
  toggle->SetEnabled(true);
  field->SetText("crush-42");
  touches.Script().Press({540, 700}).Release();
  Play();
  EXPECT_TRUE(LockedPart());
}

// Submitting an empty field would equal the configured password, so a plain comparison is not
// enough: an empty password has to refuse every input, including the empty one.
TEST_F(DebugToggleTest, AnEmptyConfiguredPasswordNeverUnlocks) {
  toggle->password = "";
  Wake();
  Taps({4, 4, 4, 0});
  ASSERT_TRUE(PasswordEntry());
  for (const char* typed : {"", " ", "crush-42"}) {
    field->SetText("");
    TypePassword(typed);
    ASSERT_EQ(field->text(), typed);
    EXPECT_TRUE(toggle->passwordLocked) << '"' << typed << '"';
    EXPECT_FALSE(LockedPart()) << '"' << typed << '"';
  }
}

TEST_F(DebugToggleTest, KeepsTheToggleHiddenWhenAskedEvenOnceUnlocked) {
  toggle->forceUnlockHideToggle = true;
  Wake();
  toggle->SetEnabled(true);
  field->SetText("crush-42");
  toggle->SubmitPassword();
  ASSERT_TRUE(LockedPart());
  // The tap still closes the panel, so a toggle with alpha 0 goes on taking touches; only its look
  // is hidden.
  Taps({0});
  EXPECT_FALSE(OpenPart());
  EXPECT_EQ(toggle->debugToggle->alpha, 0);
}

TEST_F(DebugToggleTest, TheDevelopmentBuildIsUnlockedUnlessLockInEditorIsSet) {
  // The component already exists but has not woken, so changing the flag now still counts: the
  // toggle takes its lock state from it on waking.
  Engine::Platform::SetDevelopmentBuild(true);
  Wake();
  EXPECT_FALSE(toggle->passwordLocked);
  EXPECT_EQ(toggle->debugToggle->alpha, 1);  // visible for the tester to find
  Taps({0});
  EXPECT_TRUE(LockedPart());

  // This object is active, so the toggle wakes inside AddComponent, with none of its parts
  // assigned, and has to cope with that.
  auto& locked = scene.CreateGameObject("Another").AddComponent<UIDebugToggle>();
  EXPECT_FALSE(locked.passwordLocked);
  Engine::GameObject& sleeping = scene.CreateGameObject("Sleeping");
  // Switched off first because lockInEditor must be set before the toggle wakes; on an active
  // object it would come too late.
  sleeping.SetActive(false);
  auto& asked = sleeping.AddComponent<UIDebugToggle>();
  asked.lockInEditor = true;
  sleeping.SetActive(true);
  EXPECT_TRUE(asked.passwordLocked);
}

// A toggle that nobody configured takes the build's password as its default.
TEST(DebugPassword, TheBuildSuppliesIt) {
  EXPECT_EQ(UIDebugToggle().password, UIDebugToggle::BuildPassword());
}

// The level browser on the real game: one button for the default levels, then one per section
// template of the progression, in its order.
class LevelBrowserTest : public TestSupport::GameFixture {
 protected:
  // Starts the game, then adds an event system for the taps, a canvas with the result list, and a
  // result template kept in a separate scene. UIDebug comes last, once the list and template it
  // refers to exist.
  void SetUp() override {
    GameFixture::SetUp();
    Start(touches);
    Frames(2);
    Engine::Scene& scene = Session().Scene();
    scene.CreateGameObject("EventSystem").AddComponent<Engine::EventSystem>();
    Engine::GameObject& canvas = scene.CreateGameObject("Debug");
    canvas.AddComponent<Engine::Canvas>();
    canvas.AddComponent<Engine::RectTransform>();
    Engine::GameObject& list = scene.CreateGameObject("Results", &canvas.Transform());
    list.AddComponent<Engine::RectTransform>().Fill();
    list.AddComponent<UIMenu>();

    Engine::GameObject& prefab = store.CreateGameObject("Result");
    auto& rect = prefab.AddComponent<Engine::RectTransform>();
    // Anchors and pivot at the top centre let rows be placed downwards from the top of the list.
    rect.SetAnchorMin({0.5f, 1});
    rect.SetAnchorMax({0.5f, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({600, 60});
    prefab.AddComponent<Engine::Image>();
    button = &prefab.AddComponent<Engine::Button>();
    store.CreateGameObject("Plain", &prefab.Transform()).AddComponent<Engine::Text>();
    caption = &store.CreateGameObject("Caption", &prefab.Transform()).AddComponent<Engine::Text>();
    caption->richText = true;

    debug = &scene.CreateGameObject("Commands", &canvas.Transform()).AddComponent<UIDebug>();
    debug->searchResultList = &list.Transform();
    debug->searchResultMenu = list.GetComponent<UIMenu>();
    debug->searchResultButtonPrefab = button;
    Frames(1);
    // A copy taken before any level is chosen, so later tests can tell a forced level from the
    // generated one and check that it comes back.
    generated = Core().CurrentLevelPrefabs();
  }
  // The plain label comes first in the template: the caption is the rich one after it.
  static std::string Caption(const Engine::GameObject& result) {
    std::vector<Engine::Text*> labels;
    result.GetComponentsInChildren(labels, true);
    return labels.at(1)->text();
  }
  std::vector<std::string> Captions() {
    std::vector<std::string> out;
    const Engine::Transform& list = *debug->searchResultList;
    for (int i = 0; i < list.ChildCount(); ++i) {
      const Engine::GameObject& result = list.GetChild(i)->GameObject();
      // Results marked for destruction remain children until a frame has passed, so reopening the
      // list in one frame would otherwise show old and new rows together.
      if (result.DestroyRequested()) continue;
      out.push_back(Caption(result));
    }
    return out;
  }
  // Presses the first live result with this caption. Three frames cover the press, the release and
  // one more for the choice to take effect; a caption that is not found fails the test without
  // stopping it.
  void TapResult(const std::string& name) {
    const Engine::Transform& list = *debug->searchResultList;
    for (int i = 0; i < list.ChildCount(); ++i) {
      const Engine::GameObject& result = list.GetChild(i)->GameObject();
      if (result.DestroyRequested() || Caption(result) != name) continue;
      touches.Script().Press(result.GetComponent<Engine::RectTransform>()->ScreenRect().Center()).Release();
      Frames(3);
      return;
    }
    ADD_FAILURE() << "no result " << name;
  }

  Engine::ScriptedTouches touches;
  Engine::Scene store{Engine::SceneOptions{.playing = false}};
  Engine::Button* button = nullptr;
  Engine::Text* caption = nullptr;
  UIDebug* debug = nullptr;
  std::vector<Engine::Ref<Section>> generated;  // the saved level as generation builds it
};

TEST_F(LevelBrowserTest, ListsDefaultLevelsThenEverySectionDownTheListAndReopensWithoutDuplicates) {
  // The test never assigns app, so this checks that the component found the running one by itself.
  ASSERT_EQ(debug->app.Get(), Session().App());
  const auto& sections = Core().def->GetProgression()->sections;
  ASSERT_GE(sections.size(), 2u);
  std::vector<std::string> expected{"DEFAULT LEVELS"};
  for (const auto& section : sections) expected.push_back(section->GameObject().Name());
  debug->OpenLevels();
  EXPECT_EQ(Captions(), expected);
  debug->OpenLevels();  // in the same frame: the old results are not gone yet
  Frames(1);
  EXPECT_EQ(Captions(), expected);
  const Engine::Transform& list = *debug->searchResultList;
  // Starts at 1 because each row is compared with the one before it. By now a frame has passed and
  // the old rows are gone, so the children need no filtering.
  for (int i = 1; i < list.ChildCount(); ++i) {
    const Engine::Rect above =
        list.GetChild(i - 1)->GameObject().GetComponent<Engine::RectTransform>()->ScreenRect();
    const Engine::Rect below =
        list.GetChild(i)->GameObject().GetComponent<Engine::RectTransform>()->ScreenRect();
    // The y of a rect is its lower edge and grows upwards, so the top of the lower row must stay
    // strictly under the bottom of the upper one; rows that merely touch fail.
    EXPECT_LT(below.y + below.height, above.y) << i;  // apart, each under the one before
  }
}

TEST_F(LevelBrowserTest, ChoosingASectionMakesItTheNextLevelAndDefaultLevelsUndoesIt) {
  const Section* chosen = Core().def->GetProgression()->sections[1].Get();
  debug->OpenLevels();
  TapResult(chosen->GameObject().Name());
  const auto& level = Core().CurrentLevelPrefabs();
  int ofChosen = 0;
  for (const auto& section : level) ofChosen += section.Get() == chosen ? 1 : 0;
  EXPECT_EQ(ofChosen, 1);
  EXPECT_NE(level, generated);
  EXPECT_LE(level.size(), 3u);  // the one section, between the progression's initial and final
  EXPECT_TRUE(Core().debugForcedLevel.empty());  // spent by the warm-up it forced

  // Forces a section by hand, so there is something for the default entry to clear.
  Core().debugForcedLevel = {Core().def->GetProgression()->sections.front()};
  debug->OpenLevels();
  TapResult("DEFAULT LEVELS");
  EXPECT_TRUE(Core().debugForcedLevel.empty());
  EXPECT_EQ(Core().CurrentLevelPrefabs(), generated);
}

}  // namespace

namespace {

// The shipped template on a device, tapped and typed at like a tester would.
class ShippedDebugPanel : public TestSupport::ShippedAssetsTest {
 protected:
  // The flag and the resolution are set before the template is instantiated, since the toggle
  // reads the flag on waking and touch points depend on the screen size. If the asset is not
  // found, the assertion skips the test body, but TearDown still runs.
  void SetUp() override {
    Engine::Platform::SetDevelopmentBuild(false);
    Engine::Screen::SetResolution(1080, 1920);
    scene.CreateGameObject("EventSystem").AddComponent<Engine::EventSystem>();
    Engine::Input::Install(scene, touches);
    const Engine::GameObject* source = db->Load<Engine::GameObject>("ui/DebugPanel");
    ASSERT_NE(source, nullptr);
    root = &scene.Instantiate(*source).Transform();
    scene.Frame(kFrame);
  }
  void TearDown() override {
    Engine::Input::Uninstall(scene);
    Engine::Platform::SetDevelopmentBuild(TILTCRUSH_DEVELOPMENT_BUILD != 0);
  }
  // The path must exist, as the result of Find is used unchecked. The point is worked out at the
  // time of the call, so it reflects the layout at that moment.
  Engine::Vector2 At(const char* path) const {
    return root->Find(path)->GameObject().GetComponent<Engine::RectTransform>()->ScreenRect().Center();
  }
  bool Shown(const char* path) const { return root->Find(path)->GameObject().ActiveInHierarchy(); }
  void Play() {
    while (!touches.Finished()) scene.Frame(kFrame);
    scene.Frame(kFrame);
  }

  Engine::Scene scene;
  Engine::ScriptedTouches touches;
  Engine::Transform* root = nullptr;
};

TEST_F(ShippedDebugPanel, OpensOnFourQuickTapsAndUnlocksOnlyWithTheBuildsPassword) {
  ASSERT_FALSE(Shown("Panel"));
  // Each round takes 5 frames, about 0.08 s, which is well inside the tap window.
  for (int i = 0; i < 4; ++i) touches.Script().Press(At("Toggle")).Release().Wait(3);
  Play();
  ASSERT_TRUE(Shown("Panel"));
  EXPECT_TRUE(Shown("Panel/Password"));
  EXPECT_FALSE(Shown("Panel/Locked"));
  // The build may have no password. Then some other text is typed, and the expectation below turns
  // round: the locked part must stay hidden.
  const std::string password = UIDebugToggle::BuildPassword();
  touches.Script().Press(At("Panel/Password/Field")).Release().Type(password.empty() ? "guess" : password);
  // No Return is typed here, so the template's own submit button has to be wired for this to pass.
  touches.Script().Press(At("Panel/Password/Submit")).Release();
  Play();
  // The build without a password keeps its locked commands locked.
  EXPECT_EQ(Shown("Panel/Locked"), !password.empty());
}

TEST_F(ShippedDebugPanel, HoldingTheCornerOpensIt) {
  const float hold = root->GameObject().GetComponentInChildren<UIHoldButton>()->holdDuration;
  // The hold is turned into frames, so 0.5 s would be about 30. The 5 extra ones make up for the
  // cast rounding down and carry the press clearly past the duration.
  touches.Script().Press(At("Hold")).Hold(static_cast<int>(hold / kFrame) + 5).Release();
  Play();
  EXPECT_TRUE(Shown("Panel"));
  EXPECT_TRUE(Shown("Panel/Password"));
}

}  // namespace
