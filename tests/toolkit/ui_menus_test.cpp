/*
 * Drives menus and their controller through a real scene and compares three things: the order of
 * the show and hide events, the names on the pop-up stack and the active flag of the objects. The
 * fixture builds a sleeping tree of three menus; a test finishes the wiring and then activates the
 * root, which wakes the controller and lets it gather the menus below. Listeners write into one
 * shared list, which is emptied after creation so that later checks see only what the test did.
 * The last test builds its menus from a template instead, with the links between them written in
 * data.
 */
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/register_types.h"
#include "engine/scripted_touches.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "support/frame.h"
#include "support/scene_fixture.h"
#include "toolkit/register_types.h"
#include "toolkit/ui/ui_menu_base.h"
#include "toolkit/ui/ui_menus_controller.h"

namespace {

using Engine::Animator;
using Engine::AnimatorControllerParameterType;
using Vorn::Toolkit::UI::UIMenuBase;
using Vorn::Toolkit::UI::UIMenusController;

using TestSupport::kFrame;

// A user interface root with three menus, "Title" and "Shop" under it and "Confirm" inside
// "Title" (inactive in the tree, as pop-ups usually are), and the order of their events.
class UIMenusTest : public ::testing::Test {
 protected:
  // The root is switched off before anything is added below it, so no component in the tree wakes
  // until a test has set its references and activates the root.
  UIMenusTest() : root(scene.CreateGameObject("UI")) {
    root.SetActive(false);
    title = &AddMenu("Title", root);
    confirm = &AddMenu("Confirm", title->GameObject());
    confirm->GameObject().SetActive(false);
    shop = &AddMenu("Shop", root);
    Engine::Input::Install(scene, touches);
  }

  // Both listeners write to the same list, so a test can check the order across different menus
  // and not just the calls of one.
  UIMenuBase& AddMenu(const std::string& name, Engine::GameObject& parent) {
    auto& menu = scene.CreateGameObject(name, &parent.Transform()).AddComponent<UIMenuBase>();
    menu.onShow.Add([this](const std::string& n) { events.push_back("show " + n); });
    menu.onHide.Add([this](const std::string& n) { events.push_back("hide " + n); });
    return menu;
  }

  // The controller wakes when the root first becomes active, with its settings in place.
  UIMenusController& CreateController(UIMenuBase* defaultMenu) {
    auto& c = root.AddComponent<UIMenusController>();
    c.defaultMenu = defaultMenu;
    root.SetActive(true);
    // Waking has already hidden or shown the menus. Dropping those events lets a test compare the
    // whole list with its own calls.
    events.clear();
    return c;
  }

  // Names come out in stack order, the menu shown last at the end.
  std::vector<std::string> Stack(const UIMenusController& c) const {
    std::vector<std::string> names;
    for (const auto& menu : c.popupStack) names.push_back(menu->GameObject().Name());
    return names;
  }

  // Triggers can be read back with GetBool, which is how the tests see what a menu asked of its
  // animator without playing a clip.
  Engine::Animator& AddAnimator(Engine::GameObject& on, const std::vector<std::string>& triggers) {
    auto& animator = on.AddComponent<Animator>();
    for (const std::string& t : triggers) animator.AddParameter(t, AnimatorControllerParameterType::Trigger);
    return animator;
  }

  // Must stay above root: members are built in the order of declaration, and root is bound to an
  // object created in this scene.
  Engine::Scene scene;
  Engine::ScriptedTouches touches;
  Engine::GameObject& root;
  UIMenuBase* title;
  UIMenuBase* confirm;
  UIMenuBase* shop;
  std::vector<std::string> events;
};

TEST_F(UIMenusTest, CreationFindsEveryMenuInHierarchyOrderAndShowsOnlyTheDefault) {
  auto& c = root.AddComponent<UIMenusController>();
  c.defaultMenu = shop;
  root.SetActive(true);

  // An assertion that stops the test, since the next lines index the list. The count of three
  // includes Confirm, so the search must also reach objects that are inactive themselves.
  ASSERT_EQ(c.AllSubMenus().size(), 3u);
  EXPECT_EQ(c.AllSubMenus()[0], title);
  EXPECT_EQ(c.AllSubMenus()[1], confirm);
  EXPECT_EQ(c.AllSubMenus()[2], shop);
  for (const auto& menu : c.AllSubMenus()) EXPECT_EQ(menu->menuController, &c);
  // The default is shown first, then the others are hidden in hierarchy order. Confirm reports a
  // hide although its object was already off.
  EXPECT_EQ(events, (std::vector<std::string>{"show Shop", "hide Title", "hide Confirm"}));
  EXPECT_EQ(Stack(c), std::vector<std::string>{"Shop"});
  EXPECT_TRUE(shop->GameObject().ActiveSelf());
  EXPECT_FALSE(title->GameObject().ActiveSelf());
  EXPECT_FALSE(confirm->GameObject().ActiveSelf());
}

TEST_F(UIMenusTest, CreationWithoutADefaultHidesEveryMenuOnce) {
  auto& c = root.AddComponent<UIMenusController>();
  root.SetActive(true);
  EXPECT_EQ(events, (std::vector<std::string>{"hide Title", "hide Confirm", "hide Shop"}));
  EXPECT_TRUE(c.popupStack.empty());
  for (const auto& menu : c.AllSubMenus()) EXPECT_FALSE(menu->GameObject().ActiveSelf());
}

TEST_F(UIMenusTest, AMenuShownTwiceIsTwiceOnTheStackAndOneHideTakesBoth) {
  UIMenusController& c = CreateController(nullptr);
  title->Show();
  shop->Show();
  title->Show();
  // Showing a menu again adds an entry and does not move the old one. Hiding Title then removes
  // the first and third entries together and raises a single hide event.
  EXPECT_EQ(Stack(c), (std::vector<std::string>{"Title", "Shop", "Title"}));
  title->Hide();
  EXPECT_EQ(Stack(c), std::vector<std::string>{"Shop"});
  EXPECT_EQ(events, (std::vector<std::string>{"show Title", "show Shop", "show Title", "hide Title"}));
}

TEST_F(UIMenusTest, EventsNameTheMenusObject) {
  CreateController(nullptr);
  std::vector<std::string> interactions;
  shop->onInteraction.Add(
      [&](const std::string& menu, const std::string& id) { interactions.push_back(menu + ":" + id); });
  shop->OnInteraction("buy");
  EXPECT_EQ(interactions, std::vector<std::string>{"Shop:buy"});
}

TEST_F(UIMenusTest, AMenuBelowNoControllerShowsAndHidesWithoutAStack) {
  // The parent is a separate root without a controller, so the menu finds none above it and must
  // work with an empty menuController.
  UIMenuBase& loose = AddMenu("Loose", scene.CreateGameObject("Elsewhere"));
  loose.Show();
  EXPECT_TRUE(loose.GameObject().ActiveSelf());
  loose.Hide();
  EXPECT_FALSE(loose.GameObject().ActiveSelf());
  EXPECT_FALSE(loose.menuController);
  // The list was not cleared in this test, so the exact match also shows that adding the menu
  // raises no event.
  EXPECT_EQ(events, (std::vector<std::string>{"show Loose", "hide Loose"}));
}

TEST_F(UIMenusTest, ShowSwitchesOnItsExtraObjectAndHideLeavesItOn) {
  Engine::GameObject& backdrop = scene.CreateGameObject("Backdrop");
  backdrop.SetActive(false);
  shop->toEnableOnShow = &backdrop;
  CreateController(nullptr);
  shop->Show();
  EXPECT_TRUE(backdrop.ActiveSelf());
  shop->Hide();
  EXPECT_TRUE(backdrop.ActiveSelf());
  EXPECT_FALSE(shop->GameObject().ActiveSelf());
}

// No frame runs in this test, so the triggers keep the state that Show and Hide gave them, and
// DisableNow is called by hand in place of the animation's end.
TEST_F(UIMenusTest, AHideAnimationKeepsTheMenuOnUntilItEnds) {
  Animator& animator = AddAnimator(shop->GameObject(), {"Show", "Hide"});
  shop->animator = &animator;
  UIMenusController& c = CreateController(nullptr);
  // Hidden at creation like the others, but by its animation.
  EXPECT_TRUE(shop->GameObject().ActiveSelf());
  EXPECT_TRUE(animator.GetBool("Hide"));
  shop->DisableNow();
  EXPECT_FALSE(shop->GameObject().ActiveSelf());

  shop->Show();
  // Show has to clear the pending Hide trigger, and Hide the pending Show, or the animator could
  // still take the earlier transition.
  EXPECT_FALSE(animator.GetBool("Hide"));
  EXPECT_TRUE(animator.GetBool("Show"));
  shop->Hide();
  EXPECT_FALSE(animator.GetBool("Show"));
  EXPECT_TRUE(animator.GetBool("Hide"));
  EXPECT_TRUE(shop->GameObject().ActiveSelf());
  // The stack entry goes as soon as Hide is called, while the object itself stays on for the
  // animation.
  EXPECT_TRUE(c.popupStack.empty());
}

// Without a usable animator a menu is simply switched on and off, and nothing is logged.
TEST_F(UIMenusTest, AMenuWithoutAUsableAnimatorIsSwitchedOffAtOnce) {
  struct Case {
    const char* what;
    std::vector<std::string> triggers;
    bool animatorObjectActive;
  };
  const Case cases[] = {
      {"no Hide parameter", {"Show"}, true},
      {"animator on an inactive object", {"Show", "Hide"}, false},
  };
  CreateController(nullptr);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Engine::GameObject& art = scene.CreateGameObject("Art", &shop->Transform());
    Animator& animator = AddAnimator(art, k.triggers);
    shop->animator = &animator;
    shop->Show();
    // Switched off only after Show, so Hide is the call that meets the inactive animator.
    art.SetActive(k.animatorObjectActive);
    // Capturing starts here, so the empty log speaks for Hide and the check after it, not for
    // Show.
    Engine::LogCapture log;
    shop->Hide();
    EXPECT_FALSE(shop->GameObject().ActiveSelf());
    EXPECT_FALSE(animator.GetBool("Hide"));
    EXPECT_TRUE(log.Entries().empty());
    // Each round adds its own art object below the shop, so the old one goes at once and the next
    // round assigns a new animator.
    scene.DestroyImmediate(&art);
  }
}

// One release of the back key, with the stack shown in order and the menus that accept it.
struct BackCase {
  const char* what;
  std::vector<std::string> shown;
  std::vector<std::string> acceptBack;
  std::vector<std::string> stackAfter;
  std::vector<std::string> hidden;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BackCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const BackCase& c, std::ostream* os) {
  *os << c.what;
}

class UIMenusBackTest : public UIMenusTest, public ::testing::WithParamInterface<BackCase> {
 protected:
  // Any name other than Title or Shop yields Confirm, so the case table has to spell those two
  // exactly.
  UIMenuBase* Menu(const std::string& name) {
    return name == "Title" ? title : name == "Shop" ? shop : confirm;
  }
};

TEST_P(UIMenusBackTest, TheTopmostMenuThatAcceptsItHides) {
  const BackCase& k = GetParam();
  UIMenusController& c = CreateController(nullptr);
  for (const std::string& name : k.acceptBack) Menu(name)->hideOnBack = true;
  for (const std::string& name : k.shown) Menu(name)->Show();
  // Removes the show events of the setup; what remains after the key is released comes from the
  // key alone.
  events.clear();

  touches.Script().TapKey(Engine::Key::Escape);
  scene.Frame(kFrame);  // pressed: menus wait for the release
  EXPECT_TRUE(events.empty());
  scene.Frame(kFrame);

  std::vector<std::string> hidden;
  // Cuts the five characters of the prefix, so "hide Shop" is compared as "Shop".
  for (const std::string& e : events) hidden.push_back(e.substr(std::string("hide ").size()));
  EXPECT_EQ(hidden, k.hidden);
  EXPECT_EQ(Stack(c), k.stackAfter);
}

// The search runs from the top down and stops at the first menu that accepts. With Title and Shop
// shown and only Title accepting, Shop is passed over and stays; with both accepting, only Shop
// goes.
INSTANTIATE_TEST_SUITE_P(
    Stacks, UIMenusBackTest,
    ::testing::Values(BackCase{"empty stack", {}, {"Title", "Shop"}, {}, {}},
                      BackCase{"top accepts", {"Title", "Shop"}, {"Title", "Shop"}, {"Title"}, {"Shop"}},
                      BackCase{
                          "top refuses, next accepts", {"Title", "Shop"}, {"Title"}, {"Shop"}, {"Title"}},
                      BackCase{"nobody accepts", {"Title", "Shop"}, {}, {"Title", "Shop"}, {}},
                      BackCase{"a menu twice on the stack leaves at once",
                               {"Title", "Shop", "Title"},
                               {"Title"},
                               {"Shop"},
                               {"Title"}}),
    [](const ::testing::TestParamInfo<BackCase>& param) {
      // GoogleTest allows no spaces or punctuation in test names, so "top accepts" becomes
      // "top_accepts". The cast is needed because isalnum is undefined for negative char values.
      std::string name = param.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

// Designers wire menus to each other in the template: showing "Menu" hides "Popup", and the
// "Close" button hides "Menu".
constexpr const char* kWiredScreens = R"({"type": "Template", "root": {
  "name": "Screens",
  "components": [{"type": "Canvas"}, {"type": "RectTransform"}, {"type": "EventSystem"}],
  "children": [
    {"name": "Menu", "active": false, "components": [{"type": "UIMenuBase", "fields": {
       "onShow": [{"target": {"ref": "Popup"}, "method": "Hide"}]}}]},
    {"name": "Popup", "components": [{"type": "UIMenuBase"}]},
    {"name": "Close", "components": [
       {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
       {"type": "Image"},
       {"type": "Button", "fields": {"onClick": [{"target": {"ref": "Menu"}, "method": "Hide"}]}}]}
  ]
}})";

class UIMenuListenersTest : public TestSupport::SceneFixture {};

TEST_F(UIMenuListenersTest, AMenuEventAndAButtonBoundInDataHideMenus) {
  // Both registrations come before loading, since the template names engine and toolkit components
  // by their type names.
  Engine::RegisterEngineTypes();
  Vorn::Toolkit::RegisterTypes();
  Engine::ScriptedTouches touches;
  Engine::Input::Install(scene, touches);
  Write("screens.json", kWiredScreens);
  ASSERT_TRUE(LoadAssets()) << FirstProblem();
  Engine::GameObject& screens = Spawn("screens");
  // Menu is inactive in the template, so the lookup by name has to reach inactive children too.
  auto* menu = screens.Transform().Find("Menu")->GameObject().GetComponent<UIMenuBase>();
  auto* popup = screens.Transform().Find("Popup")->GameObject().GetComponent<UIMenuBase>();
  Engine::GameObject& close = screens.Transform().Find("Close")->GameObject();
  ASSERT_TRUE(menu && popup);
  std::vector<std::string> hidden;
  menu->onHide.Add([&](const std::string& name) { hidden.push_back(name); });
  popup->onHide.Add([&](const std::string& name) { hidden.push_back(name); });
  Frames(1);

  menu->Show();
  EXPECT_TRUE(menu->GameObject().ActiveSelf());
  EXPECT_FALSE(popup->GameObject().ActiveSelf()) << "the menu's onShow hid the pop-up";

  // Close is stretched over its whole parent with no size offset, so the centre of its rectangle
  // is a point that surely hits it.
  touches.Script()
      .Press(close.GetComponent<Engine::RectTransform>()->ScreenRect().Center())
      .Release()
      .Wait(1);
  while (!touches.Finished()) Frames(1);
  EXPECT_FALSE(menu->GameObject().ActiveSelf()) << "the button's click hid the menu";
  // Popup comes first because showing Menu hid it through the bound event; Menu follows only with
  // the click.
  EXPECT_EQ(hidden, (std::vector<std::string>{"Popup", "Menu"}));
}

}  // namespace
