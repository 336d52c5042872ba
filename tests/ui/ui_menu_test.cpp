/*
 * Checks how menus are wired together, without the full game. The first test writes an interface
 * as a JSON template, loads and spawns it, and follows the controller's menu list and pop-up stack
 * through showing a menu and going back. The second builds a screen in a bare scene and checks the
 * order inside Setup.
 */
#include "ui/ui_menu.h"

#include <gtest/gtest.h>

#include "app/app_controller.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "launcher/register_all.h"
#include "support/scene_fixture.h"
#include "toolkit/ui/ui_menus_controller.h"

namespace {

using Vorn::Toolkit::UI::UIMenuBase;
using Vorn::Toolkit::UI::UIMenusController;

class UIMenuFiles : public TestSupport::SceneFixture {
 protected:
  // The template names its components by type, so the types must be registered before any test
  // loads one.
  static void SetUpTestSuite() { Launcher::RegisterAllTypes(); }
};

// A designer's interface root: the main menu by default, and a pause pop-up with its hide
// animation and a dimmed backdrop.
TEST_F(UIMenuFiles, AnInterfaceFromATemplateShowsItsDefaultMenu) {
  Write("UI.json", R"({"type": "Template", "root": {
    "name": "UI",
    "components": [{"type": "UIMenusController", "fields": {"defaultMenu": {"ref": "Main"}}}],
    "children": [
      {"name": "Main", "components": [{"type": "UIMenu", "fields": {"hideOnBack": true}}]},
      {"name": "Pause", "components": [
        {"type": "Animator", "fields": {"parameters": [{"name": "Show", "type": "Trigger"},
                                                      {"name": "Hide", "type": "Trigger"}]}},
        {"type": "UIMenuBase", "fields": {"animator": {"ref": "Pause"}, "toEnableOnShow": {"ref": "Dim"},
                                          "hideOnBack": true}}]},
      {"name": "Dim", "active": false}
    ]}})");
  ASSERT_TRUE(LoadAssets()) << FirstProblem();
  auto& controller = Spawn<UIMenusController>("UI");

  // Main and Pause, in the order of the children; Dim carries no menu component and is not listed.
  ASSERT_EQ(controller.AllSubMenus().size(), 2u);
  UIMenuBase* main = controller.AllSubMenus()[0].Get();
  UIMenuBase* pause = controller.AllSubMenus()[1].Get();
  EXPECT_NE(dynamic_cast<UIMenu*>(main), nullptr);
  EXPECT_EQ(controller.defaultMenu, main);
  EXPECT_TRUE(main->hideOnBack);
  ASSERT_EQ(controller.popupStack.size(), 1u);
  EXPECT_EQ(controller.popupStack[0], main);
  // The pause pop-up is hidden by its own animation, which has yet to run.
  EXPECT_TRUE(pause->GameObject().ActiveSelf());
  // The trigger is set but no frame has consumed it yet, which is why the object is still active
  // above.
  EXPECT_TRUE(pause->animator->GetBool("Hide"));

  pause->Show();
  EXPECT_TRUE(pause->toEnableOnShow->ActiveSelf());
  EXPECT_TRUE(pause->OnBack());
  // Showing Pause and then going back leaves the stack as it was, with the default menu alone.
  EXPECT_EQ(controller.popupStack.size(), 1u);
}

// Keeps what appController held at the moment the hook ran; looking at it after Setup would not
// reveal the order.
struct SetupRecorder : UIMenu {
  AppController* seenInOnSetup = nullptr;
  void OnSetup() override { seenInOnSetup = appController.Get(); }
};

TEST(UIMenuTest, SetupHandsTheScreenTheAppControllerBeforeItsHook) {
  Engine::Scene scene;
  auto& app = scene.CreateGameObject("App").AddComponent<AppController>();
  auto& screen = scene.CreateGameObject("Screen").AddComponent<SetupRecorder>();
  screen.Setup(&app);
  EXPECT_EQ(screen.seenInOnSetup, &app);
}

}  // namespace
