/*
 * Exercises the toolkit's small interface helpers and components in scenes built for each test,
 * with expected values taken from geometry, simple sums or recorded calls. Time moves only when a
 * test runs a frame with a chosen step, so countdowns and frame rates can be worked out by hand.
 * Platform, address opener, rotation bridge and screen size are shared by the whole process and
 * are set through static calls; the rating and pause fixtures put back what they change, so that
 * one test does not steer the next.
 */
#include "toolkit/ui/ui_utils.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/platform.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_mesh.h"
#include "support/frame.h"
#include "tests/engine/ui_fixture.h"
#include "toolkit/localization/text_wrapper.h"
#include "toolkit/ui/camera_utils.h"
#include "toolkit/ui/components_utils.h"
#include "toolkit/ui/fps_counter.h"
#include "toolkit/ui/pause_controller.h"
#include "toolkit/ui/rating_manager.h"
#include "toolkit/ui/screen_autorotation.h"
#include "toolkit/ui/ui_widgets.h"
#include "toolkit/ui/version_data.h"
#include "toolkit/vibration/recording_java_bridge.h"

using Engine::Vector2;
using Engine::Vector3;
using Vorn::Toolkit::UI::UIUtils;
namespace Toolkit = Vorn::Toolkit;

namespace {

using TestSupport::kFrame;

// ---- IsInputBlocked ----------------------------------------------------------------------------

struct BlockWorld : UiTest::CanvasWorld {
  // A 200 x 200 image with its bottom-left corner at the point, canvas units = pixels.
  Engine::Image& Box(const std::string& name, Vector2 at, Engine::RectTransform* parent = nullptr) {
    // Both anchors and the pivot are zero, so the position is the bottom-left corner measured from
    // that of the parent. With {300, 0} the box covers x from 300 to 500 and y from 0 to 200.
    auto& rect = Element(name, {{0, 0}, {0, 0}, {0, 0}, at, {200, 200}}, parent);
    return rect.GameObject().AddComponent<Engine::Image>();
  }
};

class IsInputBlockedTest : public ::testing::Test, public BlockWorld {
 protected:
  // IsInputBlocked takes just a point, so it depends on an event system being present in the scene
  // to find what lies there.
  IsInputBlockedTest() { scene.CreateGameObject("EventSystem").AddComponent<Engine::EventSystem>(); }
};

TEST_F(IsInputBlockedTest, AButtonOrABlockerOnAHitObjectBlocksAndAPlainGraphicDoesNot) {
  Box("Plain", {0, 0});
  Box("Button", {300, 0}).GameObject().AddComponent<Engine::Button>();
  Box("Blocker", {600, 0}).GameObject().AddComponent<Toolkit::UI::UIInputBlocker>();
  // The blocker marks the parent only: its child's graphic is what the touch hits.
  auto& holder = Element("Holder", {{0, 0}, {0, 0}, {0, 0}, {0, 300}, {200, 200}});
  holder.GameObject().AddComponent<Toolkit::UI::UIInputBlocker>();
  Box("Child", {0, 0}, &holder);
  // A plain picture drawn over a button: the button is still among the hits.
  Box("Under", {300, 600}).GameObject().AddComponent<Engine::Button>();
  Box("Over", {300, 600});
  // A button whose picture takes no touches is not hit at all.
  Engine::Image& ghost = Box("Ghost", {600, 600});
  ghost.GameObject().AddComponent<Engine::Button>();
  ghost.raycastTarget = false;
  // An invisible touch area with a blocker blocks like any graphic.
  auto& area = Element("Area", {{0, 0}, {0, 0}, {0, 0}, {0, 900}, {200, 200}});
  area.GameObject().AddComponent<Toolkit::UI::UITouchable>();
  area.GameObject().AddComponent<Toolkit::UI::UIInputBlocker>();

  // Boxes are 200 wide and 300 apart, so each point but the last is the centre of one box. For
  // example {400, 700} lies in the box at {300, 600}, where the covered button still blocks, and
  // {100, 400} hits Child, whose blocker sits on the parent and does not count. The last point
  // hits nothing.
  const struct {
    Vector2 point;
    bool blocked;
  } cases[] = {{{100, 100}, false}, {{400, 100}, true},  {{700, 100}, true},  {{100, 400}, false},
               {{400, 700}, true},  {{700, 700}, false}, {{100, 1000}, true}, {{900, 1500}, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(UIUtils::IsInputBlocked(c.point), c.blocked) << c.point.x << ", " << c.point.y;
    // The overload for a three-part vector has to agree with the flat one at the same point.
    EXPECT_EQ(UIUtils::IsInputBlocked(Vector3(c.point, 0)), c.blocked);
  }
}

TEST(IsInputBlocked, WithoutAnEventSystemNothingBlocks) {
  // A bare BlockWorld creates no event system. The button is under the point, yet the answer must
  // be false and not a failure.
  BlockWorld world;
  world.Box("Button", {0, 0}).GameObject().AddComponent<Engine::Button>();
  EXPECT_FALSE(UIUtils::IsInputBlocked(Vector2{100, 100}));
}

// Invisible areas write no vertex, still take touches, and cost no draw call: the pictures on
// either side of one keep sharing their run.
TEST_F(IsInputBlockedTest, InvisibleGraphicsDrawNothingTakeTouchesAndSplitNoRun) {
  Engine::Texture sheet{8, 8};
  // The two pictures share one texture, without which they could not share a batch, and the
  // invisible areas are created between them to try to split it.
  Box("Before", {0, 0}).sprite = &sheet;
  auto& touchArea = Element("Touch", {{0, 0}, {0, 0}, {0, 0}, {300, 0}, {200, 200}});
  touchArea.GameObject().AddComponent<Toolkit::UI::UITouchable>();
  auto& plain = Element("Plain", {{0, 0}, {0, 0}, {0, 0}, {600, 0}, {200, 200}});
  plain.GameObject().AddComponent<Toolkit::UI::UINonDrawingGraphic>();
  Box("After", {0, 300}).sprite = &sheet;

  Engine::UIMesh mesh;
  Engine::Canvas::BuildAllMeshes(scene, mesh);
  // Two pictures give 2 x 4 = 8 vertices and 2 x 6 = 12 indices. A larger number would mean that
  // an invisible area wrote a quad, and a second batch that it broke the run.
  EXPECT_EQ(mesh.Vertices().size(), 8u);
  ASSERT_EQ(mesh.Batches().size(), 1u);
  EXPECT_EQ(mesh.Batches()[0].indexCount, 12u);
  Engine::EventSystem& events = *Engine::EventSystem::Current();
  EXPECT_EQ(events.Raycast({400, 100}), touchArea.GetComponent<Engine::Graphic>());
  EXPECT_EQ(events.Raycast({700, 100}), plain.GetComponent<Engine::Graphic>());
  // An invisible graphic obeys the same switch as a visible one: with raycastTarget off the point
  // hits nothing.
  plain.GetComponent<Engine::Graphic>()->raycastTarget = false;
  EXPECT_EQ(events.Raycast({700, 100}), nullptr);
}

// ---- AlignToWorldPosition ----------------------------------------------------------------------

struct AlignWorld : UiTest::CanvasWorld {
  AlignWorld() : camera(scene.CreateGameObject("Camera").AddComponent<Engine::Camera>()) {
    // AlignToWorldPosition is handed no camera, so the one it should use has to be marked as the
    // main one.
    camera.isMain = true;
    // Looking along positive z from -10, the camera has points with a smaller z behind it; the
    // test for points behind relies on this.
    camera.Transform().SetPosition({0, 5, -10});
  }
  // Where the element's pivot is drawn, in screen pixels.
  static Vector2 PivotOnScreen(const Engine::RectTransform& rect) {
    // The pivot is a fraction of the rectangle. With a pivot of {0.5, 0} the result is the middle
    // of the bottom edge, whatever scale the canvas applies.
    const Engine::Rect r = rect.ScreenRect();
    return r.Min() + rect.Pivot() * r.Size();
  }
  Engine::Camera& camera;
};

// Whatever the screen and the element's parent, the element lands where the camera sees the
// point.
TEST(AlignToWorldPosition, PutsTheElementWhereTheCameraSeesThePoint) {
  const struct {
    int width, height;
    float match;
    bool nested;
  } cases[] = {{1080, 1920, 0, false}, {1080, 1920, 0, true}, {1536, 2048, 1, true}, {720, 1560, 0.5f, true}};
  for (const auto& c : cases) {
    AlignWorld w;
    // Set before the elements are measured, because the canvas scale and the camera's projection
    // both depend on the screen size.
    Engine::Screen::SetResolution(c.width, c.height);
    w.canvas.match = c.match;
    Engine::RectTransform* parent = nullptr;
    // The panel has its own corner anchor, an uneven pivot and an offset, so a result that ignored
    // the parent's rectangle would land elsewhere.
    if (c.nested) parent = &w.Element("Panel", {{1, 0}, {1, 0}, {0.25f, 0.75f}, {-300, 400}, {500, 300}});
    Engine::RectTransform& label =
        w.Element("Label", {{0, 1}, {0, 1}, {0.5f, 0}, {10, -20}, {80, 40}}, parent);
    // The same label is placed three times, so each placement starts from where the previous one
    // left it and must not add to it.
    for (const Vector3 world : {Vector3{0, 5, 0}, Vector3{2, 3, 4}, Vector3{-3, 9, 1}}) {
      UIUtils::AlignToWorldPosition(world, label);
      const Vector3 expected = w.camera.WorldToScreenPoint(world);
      const Vector2 at = AlignWorld::PivotOnScreen(label);
      // The tolerance of a twentieth of a pixel takes up rounding on the way from world to screen
      // to canvas units and back.
      EXPECT_NEAR(at.x, expected.x, 0.05f) << c.width << "x" << c.height << " nested " << c.nested;
      EXPECT_NEAR(at.y, expected.y, 0.05f) << c.width << "x" << c.height << " nested " << c.nested;
    }
  }
}

TEST(AlignToWorldPosition, APointBehindTheCameraLeavesTheElementWhereItWas) {
  AlignWorld w;
  Engine::RectTransform& label =
      w.Element("Label", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {80, 40}});
  // The camera stands at z = -10, so this point is ten units behind it. A plain projection would
  // mirror it onto the screen.
  UIUtils::AlignToWorldPosition({0, 5, -20}, label);
  EXPECT_EQ(label.AnchoredPosition(), (Vector2{10, 20}));
  // Depth is exactly zero here, so there is nothing to divide by. The exact comparison afterwards
  // shows that the position was not written at all.
  UIUtils::AlignToWorldPosition({0, 5, -10}, label);  // in the camera's own plane
  EXPECT_EQ(label.AnchoredPosition(), (Vector2{10, 20}));
}

TEST(AlignToWorldTarget, FollowsAMovingTargetWhileKeptAligned) {
  AlignWorld w;
  Engine::RectTransform& label = w.Element("Label", {});
  Engine::GameObject& ball = w.scene.CreateGameObject("Ball");
  auto& align = label.GameObject().AddComponent<Toolkit::UI::UIAlignToWorldTarget>();
  align.target = &ball.Transform();
  align.keepAligned = true;
  // One frame with the target at its first place, so that the next check proves a real move and
  // not just the first alignment.
  w.scene.Frame(kFrame);
  ball.Transform().SetPosition({3, 1, 2});
  w.scene.Frame(kFrame);
  const Vector3 expected = w.camera.WorldToScreenPoint({3, 1, 2});
  EXPECT_NEAR(AlignWorld::PivotOnScreen(label).x, expected.x, 0.05f);
  EXPECT_NEAR(AlignWorld::PivotOnScreen(label).y, expected.y, 0.05f);
  // With following switched off the target moves to the other side, and the label has to stay at
  // the place computed for {3, 1, 2}.
  align.keepAligned = false;
  ball.Transform().SetPosition({-3, 1, 2});
  w.scene.Frame(kFrame);
  EXPECT_NEAR(AlignWorld::PivotOnScreen(label).x, expected.x, 0.05f);
}

// ---- CameraUtils -------------------------------------------------------------------------------

TEST(CameraUtils, ACameraAtTheComputedDepthSeesTheAskedWidth) {
  // For the first case the aspect is 1080 / 1920 = 0.5625, so a width of 10 needs a height of
  // 17.78. Half of that over tan(30 degrees) is a distance of about 15.4, which puts the camera
  // near z = -15.4.
  const struct {
    int width, height;
    float fieldOfView, z, span;
  } cases[] = {{1080, 1920, 60, 0, 10}, {1080, 2340, 40, 12, 4.5f}, {1536, 2048, 75, -3, 20}};
  for (const auto& c : cases) {
    Engine::Scene scene;
    Engine::Screen::SetResolution(c.width, c.height);
    auto& camera = scene.CreateGameObject("Camera").AddComponent<Engine::Camera>();
    camera.fieldOfView = c.fieldOfView;
    camera.Transform().SetPosition(
        {0, 2, Toolkit::CameraUtils::GetCamZForFrustumWidthAtZ(camera, c.z, c.span)});
    // The camera has to end up on the near side of the plane; a solution of equal distance beyond
    // it would look away from it.
    EXPECT_LT(camera.Transform().Position().z, c.z);
    EXPECT_NEAR(Toolkit::CameraUtils::GetFrustumWidthAtZ(camera, c.z), c.span, 1e-3f);
    const float h = Toolkit::CameraUtils::GetFrustumHeightAtZ(camera, c.z);
    const Toolkit::CamBounds bounds = Toolkit::CameraUtils::GetCamBounds(camera, c.z);
    // The camera stands at height 2, so the bounds lie half the visible height above and below 2,
    // not around zero.
    EXPECT_NEAR(bounds.top, 2 + h / 2, 1e-4f);
    EXPECT_NEAR(bounds.bottom, 2 - h / 2, 1e-4f);
    // The top edge of the view at that depth is where GetCamBounds says.
    EXPECT_NEAR(camera.ViewportToWorldPoint({0.5f, 1, c.z - camera.Transform().Position().z}).y, bounds.top,
                1e-3f);
  }
}

TEST(CameraUtils, AZeroFieldOfViewOrAspectAnswersTheCameraDepthInsteadOfDividingByZero) {
  // The arguments are the camera's depth, the depth of the plane, the width, the field of view in
  // degrees and the aspect. When no distance can be computed, the first one comes back unchanged.
  EXPECT_EQ(Toolkit::CameraUtils::CamZForWidth(-7, 5, 10, 0, 0.5625f), -7);
  EXPECT_EQ(Toolkit::CameraUtils::CamZForWidth(-7, 5, 10, 60, 0), -7);
  EXPECT_EQ(Toolkit::CameraUtils::CamZForWidth(-7, 5, 10, 360, 0.5625f), -7);  // tan(180 degrees) is zero
  EXPECT_EQ(Toolkit::CameraUtils::FrustumHeight(-7, 5, 0), 0);
  // Width 2 at aspect 1 is height 2; half of it over tan(45 degrees) is a distance of 1, and 5 - 1
  // = 4.
  EXPECT_NEAR(Toolkit::CameraUtils::CamZForWidth(0, 5, 2, 90, 1), 4, 1e-5f);
}

// ---- VersionData -------------------------------------------------------------------------------

TEST(VersionData, TextFormsOfANewRecordAndOfOneTwoThree) {
  Toolkit::VersionData fresh;
  EXPECT_EQ(fresh.GetVersionLongName(), "0.1.1");
  EXPECT_EQ(fresh.GetVersionName(), "0.1");
  EXPECT_EQ(fresh.GetSourceVersion(), "local-unknown");
  // The long name, the cloud build number and the source version are joined with dashes, so a new
  // record still gives a complete text.
  EXPECT_EQ(fresh.GetFullDebugVersion(), "0.1.1-0-local-unknown");
  // The code gives three decimal digits each to the minor and build numbers: 0 x 1000000 + 1 x
  // 1000 + 1 = 1001. For 1.2.3 the same sum gives 1002003.
  EXPECT_EQ(fresh.GetVersionCode(), 1001);
  Toolkit::VersionData v;
  v.VersionMajor = 1;
  v.VersionMinor = 2;
  v.VersionBuild = 3;
  v.CloudBuildNumber = 45;
  v.Branch = "main";
  v.CommitId = "abc";
  EXPECT_EQ(v.GetVersionCode(), 1002003);
  EXPECT_EQ(v.GetFullDebugVersion(), "1.2.3-45-main-abc");
}

TEST(VersionData, SavingOutsideTheEditorOnlyLogsTheError) {
  // Has to exist before the call, since it collects what is logged during its lifetime.
  Engine::LogCapture log;
  Toolkit::VersionUtils::SaveVersionData(Toolkit::VersionData{});
  EXPECT_TRUE(log.Has(Engine::LogLevel::Error,
                      "SaveVersionData should be called only in editor (nothing done outside editor)"));
}

// ---- RatingManager and the address opener ------------------------------------------------------

class RatingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Replaces the real opener, so addresses are recorded and no browser starts. Returning true
    // reports the opening as successful to the caller.
    Engine::Platform::SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    // The opener holds a pointer to this fixture and is kept outside it, so it must be removed
    // before the fixture is destroyed.
    Engine::Platform::SetUrlOpener(nullptr);
    Engine::Platform::ResetPlatform();
  }
  Engine::Scene scene;
  Engine::LogCapture log;
  std::vector<std::string> opened;
};

TEST_F(RatingTest, OpensThePageOfTheRunningPlatformOrLogsThatThereIsNone) {
  Toolkit::RatingConf conf;
  // The iPhone appears twice to fix the rule for duplicates: the first matching entry wins and the
  // second is never opened.
  conf.platformsConf = {{Engine::Platform::RuntimePlatform::Android, "https://play.example/app"},
                        {Engine::Platform::RuntimePlatform::IPhonePlayer, "https://apps.example/first"},
                        {Engine::Platform::RuntimePlatform::IPhonePlayer, "https://apps.example/second"}};
  auto& manager = scene.CreateGameObject("Rating").AddComponent<Toolkit::RatingManager>();
  manager.conf = &conf;

  Engine::Platform::SetCurrentPlatform(Engine::Platform::RuntimePlatform::IPhonePlayer);
  EXPECT_TRUE(manager.OpenRating());
  Engine::Platform::SetCurrentPlatform(Engine::Platform::RuntimePlatform::Android);
  // The static form finds the manager in the scene by itself and must then follow the same path as
  // OpenRating on the object.
  Toolkit::RatingManager::TryOpenRating();
  EXPECT_EQ(opened, (std::vector<std::string>{"https://apps.example/first", "https://play.example/app"}));

  // A platform without an entry: the call reports false, logs an error and leaves the two recorded
  // addresses as they were.
  Engine::Platform::SetCurrentPlatform(Engine::Platform::RuntimePlatform::WebGLPlayer);
  EXPECT_FALSE(manager.OpenRating());
  EXPECT_EQ(opened.size(), 2u);
  EXPECT_TRUE(
      log.Has(Engine::LogLevel::Error, "OpenRating called but no conf defined for current platform."));
}

TEST_F(RatingTest, TryOpenRatingWithoutAManagerLogsTheError) {
  Toolkit::RatingManager::TryOpenRating();
  EXPECT_TRUE(log.Has(Engine::LogLevel::Error,
                      "TryOpenRating but there is not RatingManager instance in the scene."));
  EXPECT_TRUE(opened.empty());
}

TEST_F(RatingTest, OnlyHttpAndHttpsAddressesReachTheOpener) {
  const struct {
    const char* url;
    bool opens;
  } cases[] = {
      {"https://play.google.com/store/apps/details?id=com.tiltcrush", true},
      {"HTTP://Example.com/a", true},
      {"http://example.com", true},
      {"market://details?id=com.tiltcrush", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:///path", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--help", false},
      {"-https://example.com", false},
      {"", false},
  };
  for (const auto& c : cases) {
    // Both records are emptied in each round, because the checks below count exactly one opening
    // or one warning per address.
    opened.clear();
    log.Clear();
    EXPECT_EQ(Engine::Platform::OpenURL(c.url), c.opens) << c.url;
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
    // A refusal leaves exactly one warning, and an accepted address leaves none.
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Warning), c.opens ? 0 : 1) << c.url;
  }
}

// ---- ScreenAutorotation ------------------------------------------------------------------------

class AutorotationTest : public ::testing::Test {
 protected:
  // Every query to the phone then goes to the recording bridge, which answers from tables the test
  // fills and keeps the calls for counting.
  AutorotationTest() { Toolkit::ScreenAutorotation::SetBridge(&bridge); }
  // Used negated to prove that all four directions are off. AllowsAll proves that all are on, so a
  // partly changed state passes neither check.
  static bool AllowsAny() {
    for (auto o : kAutomatic)
      if (Engine::Screen::AllowsAutorotation(o)) return true;
    return false;
  }
  static bool AllowsAll() {
    for (auto o : kAutomatic)
      if (!Engine::Screen::AllowsAutorotation(o)) return false;
    return true;
  }
  // The helpers above can use this array because member function bodies are compiled once the
  // whole class is known.
  static constexpr Engine::ScreenOrientation kAutomatic[] = {
      Engine::ScreenOrientation::Portrait, Engine::ScreenOrientation::PortraitUpsideDown,
      Engine::ScreenOrientation::LandscapeLeft, Engine::ScreenOrientation::LandscapeRight};

  Engine::Scene scene;
  Toolkit::RecordingJavaBridge bridge;
};

TEST_F(AutorotationTest, FollowsThePhonesSettingEachTimeTheGameGainsFocus) {
  scene.CreateGameObject("Screen").AddComponent<Toolkit::ScreenAutorotation>();
  bridge.answers.settings["accelerometer_rotation"] = 0;
  // The scene has to lose focus first, or there would be no gain of focus for the component to
  // react to.
  scene.SetFocused(false);
  scene.SetFocused(true);
  scene.Frame(kFrame);
  EXPECT_FALSE(AllowsAny());
  // A locked phone is expressed by refusing all four directions; the orientation mode itself still
  // says AutoRotation.
  EXPECT_EQ(Engine::Screen::Orientation(), Engine::ScreenOrientation::AutoRotation);
  // The count covers every call since the bridge was set, so one gain of focus costs exactly one
  // query, and adding the component costs none.
  EXPECT_EQ(bridge.Count("CallStaticIntMethod android.provider.Settings$System.getInt(getContentResolver, "
                         "\"accelerometer_rotation\")"),
            1)
      << testing::PrintToString(bridge.Calls());
  // The class reference obtained for the query must be given back through the bridge, once per
  // query, or references would pile up with each return to the game.
  EXPECT_EQ(bridge.Count("DeleteClassRef android.provider.Settings$System"), 1);

  bridge.answers.settings["accelerometer_rotation"] = 1;
  scene.SetFocused(false);
  scene.SetFocused(true);
  scene.Frame(kFrame);
  EXPECT_TRUE(AllowsAll());
}

TEST_F(AutorotationTest, AFailedQueryOrADesktopLeavesTheRotationSettingsAlone) {
  // One direction is switched off as a marker. If a failed Apply wrote to the settings, this value
  // or the orientation would change and the last checks would notice.
  Engine::Screen::SetAutorotation(Engine::ScreenOrientation::LandscapeLeft, false);
  EXPECT_FALSE(Toolkit::ScreenAutorotation::Apply());  // the setting is missing
  // The setting is now present but its class cannot be found, so the query fails at an earlier
  // step than before.
  bridge.answers.missingClasses.insert("android.provider.Settings$System");
  bridge.answers.settings["accelerometer_rotation"] = 1;
  EXPECT_FALSE(Toolkit::ScreenAutorotation::Apply());
  // Without a bridge there is no phone to ask, as on a desktop, and Apply has to report false.
  Toolkit::ScreenAutorotation::SetBridge(nullptr);
  EXPECT_FALSE(Toolkit::ScreenAutorotation::Apply());
  EXPECT_FALSE(Engine::Screen::AllowsAutorotation(Engine::ScreenOrientation::LandscapeLeft));
  EXPECT_TRUE(Engine::Screen::AllowsAutorotation(Engine::ScreenOrientation::Portrait));
  EXPECT_EQ(Engine::Screen::Orientation(), Engine::ScreenOrientation::Portrait);
}

// ---- PauseController ---------------------------------------------------------------------------

class PauseControllerTest : public ::testing::Test {
 protected:
  // The component is created in the scene, so scene must stay declared above pause.
  PauseControllerTest() : pause(scene.CreateGameObject("Pause").AddComponent<Toolkit::PauseController>()) {
    pause.onGamePaused.Add([this] { events.push_back("paused"); });
    pause.onGameResuming.Add([this] { events.push_back("resuming"); });
    pause.onGameResumed.Add([this] { events.push_back("resumed"); });
    // Runs one frame before the test acts, so the component has been through its first update.
    scene.Frame(kFrame);
  }
  // The tests overwrite the development flag, which belongs to the process; this sets it back to
  // the value the build was made with.
  ~PauseControllerTest() override { Engine::Platform::SetDevelopmentBuild(TILTCRUSH_DEVELOPMENT_BUILD != 0); }
  // Time passes in steps of a tenth of a second. Adding 0.1 in floating point is not exact, so a
  // call may run one step more than expected, which is why the remaining time is checked to within
  // 0.11.
  void Seconds(float s) {
    for (float t = 0; t < s; t += 0.1f) scene.Frame(0.1f);
  }

  Engine::Scene scene;
  Toolkit::PauseController& pause;
  std::vector<std::string> events;
};

TEST_F(PauseControllerTest, PausesOnlyAStartedGameAndResumesAfterTheCountdown) {
  // Before StartGame a pause is ignored and raises no event; the list compared below starts with
  // the second call.
  pause.Pause();
  EXPECT_FALSE(pause.Paused());
  pause.StartGame();
  pause.Pause();
  EXPECT_TRUE(pause.Paused());
  pause.Resume();  // no countdown: at once
  EXPECT_FALSE(pause.Paused());
  // Without a countdown there is no "resuming" event, since the game goes straight from paused to
  // resumed.
  EXPECT_EQ(events, (std::vector<std::string>{"paused", "resumed"}));

  events.clear();
  pause.resumingCountdown = 2;
  pause.Pause();
  pause.Resume();
  EXPECT_TRUE(pause.Resuming());
  // During the countdown both flags are true: the game still counts as paused until the time has
  // run out.
  EXPECT_TRUE(pause.Paused());
  Seconds(0.5f);
  EXPECT_NEAR(pause.ResumingRemainingTime(), 1.5f, 0.11f);
  // Together with the half second before it this makes 1.8 of the 2 seconds, so the countdown must
  // still run. The next half second carries it past the end.
  Seconds(1.3f);
  EXPECT_TRUE(pause.Resuming());
  Seconds(0.5f);
  EXPECT_FALSE(pause.Resuming());
  EXPECT_FALSE(pause.Paused());
  EXPECT_EQ(pause.ResumingRemainingTime(), 0);
  EXPECT_EQ(events, (std::vector<std::string>{"paused", "resuming", "resumed"}));

  // A disabled controller ignores Pause even though the game has been started.
  pause.SetEnabled(false);
  pause.Pause();
  EXPECT_FALSE(pause.Paused());
}

TEST_F(PauseControllerTest, TheApplicationGoingAwayPausesAndAutoResumeBringsItBack) {
  pause.StartGame();
  pause.autoResume = true;
  // A development build is treated as the editor, where the application's own pauses count only if
  // pauseInEditor is set.
  Engine::Platform::SetDevelopmentBuild(true);
  scene.SetPaused(true);
  EXPECT_FALSE(pause.Paused()) << "the editor ignores the application's pauses";
  scene.SetPaused(false);
  pause.pauseInEditor = true;
  scene.SetPaused(true);
  EXPECT_TRUE(pause.Paused());
  // Coming back resumes at once because autoResume is on and no countdown has been set.
  scene.SetPaused(false);
  EXPECT_FALSE(pause.Paused());

  // Outside a development build the pause has to work with pauseInEditor off. With autoResume off
  // as well, the game stays paused after the return, so the last event is "paused".
  Engine::Platform::SetDevelopmentBuild(false);
  pause.pauseInEditor = false;
  pause.autoResume = false;
  scene.SetPaused(true);
  scene.SetPaused(false);
  EXPECT_TRUE(pause.Paused());
  EXPECT_EQ(events, (std::vector<std::string>{"paused", "resumed", "paused"}));
}

// ---- FpsCounter --------------------------------------------------------------------------------

struct FpsWorld {
  FpsWorld() {
    Engine::GameObject& go = scene.CreateGameObject("Fps");
    text = &go.AddComponent<Toolkit::UI::TextWrapper>();
    fps = &go.AddComponent<Toolkit::FpsCounter>();
    fps->targetText = text;
    // Set before the first frame, because otherwise the counter would hide its own object and the
    // tests would see no text.
    fps->startVisible = true;
  }
  Engine::Scene scene;
  Toolkit::UI::TextWrapper* text;
  Toolkit::FpsCounter* fps;
};

TEST(FpsCounter, WritesTheMeanRateOnceMoreThanTheRefreshPeriodHasGathered) {
  FpsWorld w;
  // Fifty frames of 0.02 s gather about one second. The period has to be exceeded, not just
  // reached, so nothing is written yet.
  for (int i = 0; i < 50; ++i) w.scene.Frame(0.02f);
  EXPECT_EQ(w.text->text(), "");
  // Two more frames take the sum clearly past one second, whatever the rounding. The mean is the
  // number of frames over the time gathered, 51 / 1.02 = 50.
  for (int i = 0; i < 2; ++i) w.scene.Frame(0.02f);
  EXPECT_EQ(w.text->text(), "50");
  EXPECT_EQ(w.fps->lastFpsValueStr, "50");
}

TEST(FpsCounter, ARefreshRateOfZeroNeverDividesByZero) {
  FpsWorld w;
  w.fps->refreshRate = 0;
  // With a period of zero, a sum of zero does not exceed it, so these two frames are counted but
  // nothing is written.
  w.scene.Frame(0);
  w.scene.Frame(0);
  EXPECT_EQ(w.text->text(), "");
  w.scene.Frame(0.25f);
  EXPECT_EQ(w.text->text(), "12");  // three frames in a quarter second
  // With a negative period even a sum of zero lies beyond it. This is the case where only a check
  // of the time itself keeps the division from happening, and the old text stays.
  w.fps->refreshRate = -1;
  w.scene.Frame(0);
  EXPECT_EQ(w.text->text(), "12");
}

TEST(FpsCounter, StartsHiddenUnlessAskedAndTogglesItsObject) {
  FpsWorld w;
  // Changed after creation but before the first frame, which is when the counter acts on it.
  w.fps->startVisible = false;
  w.scene.Frame(kFrame);
  EXPECT_FALSE(w.fps->GameObject().ActiveSelf());
  // Called directly on the component, so it works while the object is inactive and receives no
  // updates.
  w.fps->ToggleVisibility();
  EXPECT_TRUE(w.fps->GameObject().ActiveSelf());
}

// ---- small components --------------------------------------------------------------------------

TEST(UIToggleOffGraphic, ShowsTheOffGraphicExactlyWhileTheToggleIsOff) {
  UiTest::CanvasWorld w;
  Engine::RectTransform& rect = w.Element("Switch", {});
  auto& toggle = rect.GameObject().AddComponent<Engine::Toggle>();
  auto& off = w.Element("Off", {}, &rect).GameObject().AddComponent<Engine::Image>();
  // Sets the starting state without raising the change event, so the first check rests on what
  // Awake does alone.
  toggle.SetIsOnWithoutNotify(false);
  auto& shower = rect.GameObject().AddComponent<Toolkit::UI::UIToggleOffGraphic>();
  shower.offGraphic = &off;
  // Adding the component to an active object already woke it, with offGraphic still empty. Calling
  // Awake again lets it see the reference and apply the toggle's present state.
  shower.Awake();  // the designer's reference arrives before creation in a template
  EXPECT_TRUE(off.GameObject().ActiveSelf());
  toggle.SetIsOn(true);
  EXPECT_FALSE(off.GameObject().ActiveSelf());
  toggle.SetIsOn(false);
  EXPECT_TRUE(off.GameObject().ActiveSelf());
}

TEST(ComponentsUtils, KeepsASetReferenceAndLooksUpAnEmptyOrDestroyedOne) {
  Engine::Scene scene;
  Engine::GameObject& parent = scene.CreateGameObject("Parent");
  Engine::GameObject& self = scene.CreateGameObject("Self", &parent.Transform());
  Engine::GameObject& child = scene.CreateGameObject("Child", &self.Transform());
  // Each of the three levels gets its own blocker, so the result of a lookup tells exactly which
  // object was searched first.
  auto& here = self.AddComponent<Toolkit::UI::UIInputBlocker>();
  auto& below = child.AddComponent<Toolkit::UI::UIInputBlocker>();
  auto& above = parent.AddComponent<Toolkit::UI::UIInputBlocker>();
  const auto& owner = self.AddComponent<Toolkit::UI::UITouchable>();

  // Points at the parent's blocker, which a search on the owner's object would not return. Keeping
  // it therefore proves that no search replaced it.
  Engine::Ref<Toolkit::UI::UIInputBlocker> ref = &above;
  EXPECT_TRUE(Toolkit::ComponentsUtils::GetRequiredComponent(owner, ref));
  EXPECT_EQ(ref.Get(), &above) << "a set reference is kept without looking";
  ref = nullptr;
  EXPECT_TRUE(Toolkit::ComponentsUtils::GetRequiredComponent(owner, ref));
  // Once emptied, the reference is filled from the owner's own object, not from the parent or the
  // child.
  EXPECT_EQ(ref.Get(), &here);
  EXPECT_EQ(Toolkit::ComponentsUtils::GetRequiredComponent<Toolkit::UI::UIInputBlocker>(owner), &here);

  Engine::Ref<Toolkit::UI::UIInputBlocker> inParent;
  EXPECT_TRUE(Toolkit::ComponentsUtils::GetRequiredComponentInParent(below, inParent));
  EXPECT_EQ(inParent.Get(), &below);  // its own object counts, as the engine's lookup does
  Engine::Ref<Toolkit::UI::UIInputBlocker> inChildren;
  EXPECT_TRUE(Toolkit::ComponentsUtils::GetRequiredComponentInChildren(above, inChildren));
  // The search downwards also begins with the object itself, so the parent's own blocker wins over
  // those below it.
  EXPECT_EQ(inChildren.Get(), &above);

  Engine::Ref<Engine::Camera> missing;
  // A failed lookup returns false and leaves the reference empty.
  EXPECT_FALSE(Toolkit::ComponentsUtils::GetRequiredComponent(owner, missing));
  EXPECT_FALSE(missing);

  ref = &here;
  scene.Destroy(&here);
  // Destroy takes effect with the frame, so one has to run before the reference reads as empty.
  // The lookup then fails although parent and child still have blockers, because only the owner's
  // object is searched.
  scene.Frame(kFrame);
  EXPECT_FALSE(Toolkit::ComponentsUtils::GetRequiredComponent(owner, ref)) << "the destroyed one is gone";
  EXPECT_FALSE(ref);
}

}  // namespace
