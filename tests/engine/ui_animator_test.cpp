#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/register_types.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "support/scene_fixture.h"

using namespace Engine;

namespace {

struct AnimationReceiver : Component {
  std::vector<std::string> calls;
  void DisableNow() {
    calls.push_back("DisableNow");
    GameObject().SetActive(false);
  }
  void Mark(std::string what) { calls.push_back(what); }
  static void Reflect(Fields<AnimationReceiver>& f) {
    f.Method("DisableNow", &AnimationReceiver::DisableNow).Method("Mark", &AnimationReceiver::Mark);
  }
};

// A menu panel as the menus animate it: Show fades, grows, rises and reddens over 0.4 s (straight
// lines), Hide fades out over 0.2 s and ends in DisableNow on its exit time.
constexpr const char* kPanel = R"({"type": "Template", "root": {
  "name": "Panel",
  "components": [
    {"type": "RectTransform"}, {"type": "CanvasGroup"}, {"type": "Image"}, {"type": "AnimationReceiver"},
    {"type": "Animator", "fields": {
      "parameters": [{"name": "Show", "type": "Trigger"}, {"name": "Hide", "type": "Trigger"}],
      "states": [
        {"name": "Hidden", "transitions": [{"destination": "Show", "conditions": [{"parameter": "Show"}]}]},
        {"name": "Show", "duration": 0.4,
         "curves": [
           {"property": "Alpha", "curve": {"keys": [{"time": 0, "value": 0, "outTangent": 2.5},
                                                    {"time": 0.4, "value": 1, "inTangent": 2.5}]}},
           {"property": "Scale", "curve": {"keys": [{"time": 0, "value": 0.5, "outTangent": 1.25},
                                                    {"time": 0.4, "value": 1, "inTangent": 1.25}]}},
           {"property": "PositionY", "curve": {"keys": [{"time": 0, "value": 0, "outTangent": 250},
                                                        {"time": 0.4, "value": 100, "inTangent": 250}]}},
           {"property": "ColorR", "curve": {"keys": [{"time": 0, "value": 0, "outTangent": 2.5},
                                                     {"time": 0.4, "value": 1, "inTangent": 2.5}]}}],
         "events": [{"time": 0.3, "function": "Mark", "arg": "shown"}],
         "transitions": [{"destination": "Hide", "conditions": [{"parameter": "Hide"}]}]},
        {"name": "Hide", "duration": 0.2,
         "curves": [{"property": "Alpha", "curve": {"keys": [{"time": 0, "value": 1, "outTangent": -5},
                                                             {"time": 0.2, "value": 0, "inTangent": -5}]}}],
         "events": [{"time": 0.2, "function": "DisableNow"}],
         "transitions": [{"destination": "Hidden", "hasExitTime": true, "exitTime": 1},
                         {"destination": "Show", "conditions": [{"parameter": "Show"}]}]}]}}]
}})";

class UiAnimatorTest : public TestSupport::SceneFixture {
 protected:
  UiAnimatorTest() {
    RegisterEngineTypes();
    TypeRegistry::Component<AnimationReceiver>("AnimationReceiver");
    Write("panel.json", kPanel);
    if (!LoadAssets()) ADD_FAILURE() << FirstProblem();
  }
  // Frames of kStep until the current state has played about `seconds` (off the frame
  // boundaries, so rounding never decides).
  void PlayFor(float seconds) { Frames(static_cast<int>(seconds / kStep + 0.5f)); }
  const std::vector<std::string>& Calls(GameObject& panel) {
    return panel.GetComponent<AnimationReceiver>()->calls;
  }
};

TEST_F(UiAnimatorTest, ClipKeysAlphaScalePositionAndColourOverTime) {
  GameObject& panel = Spawn("panel");
  // Without a group the alpha is the graphic's, and without a rect transform the position is
  // the object's own.
  GameObject& sprite = scene.CreateGameObject("Sprite");
  sprite.AddComponent<Image>();
  sprite.AddComponent<AnimationReceiver>();
  auto& spriteAnimator = sprite.AddComponent<Animator>();
  spriteAnimator.parameters = panel.GetComponent<Animator>()->parameters;
  spriteAnimator.states = panel.GetComponent<Animator>()->states;

  struct Step {
    float seconds;  // played further
    float value;    // alpha, colour and share of the way up
  };
  panel.GetComponent<Animator>()->SetTrigger("Show");
  spriteAnimator.SetTrigger("Show");
  Frames(1);  // enters Hidden, then Show
  for (const Step& s : {Step{0, 0}, Step{0.1f, 0.25f}, Step{0.2f, 0.75f}, Step{0.1f, 1}, Step{0.5f, 1}}) {
    PlayFor(s.seconds);
    SCOPED_TRACE(panel.GetComponent<Animator>()->CurrentStateTime());
    EXPECT_NEAR(panel.GetComponent<CanvasGroup>()->alpha, s.value, 1e-4f);
    EXPECT_NEAR(panel.GetComponent<Image>()->color.a, 1, 1e-6f) << "a group takes the alpha";
    EXPECT_NEAR(panel.GetComponent<Image>()->color.r, s.value, 1e-4f);
    EXPECT_NEAR(panel.Transform().LocalScale().x, 0.5f + 0.5f * s.value, 1e-4f);
    EXPECT_NEAR(panel.Transform().LocalScale().z, 0.5f + 0.5f * s.value, 1e-4f);
    EXPECT_NEAR(panel.GetComponent<RectTransform>()->AnchoredPosition().y, 100 * s.value, 1e-2f);
    EXPECT_NEAR(panel.Transform().LocalPosition().y, 0, 1e-6f);

    EXPECT_NEAR(sprite.GetComponent<Image>()->color.a, s.value, 1e-4f);
    EXPECT_NEAR(sprite.Transform().LocalPosition().y, 100 * s.value, 1e-2f);
  }
}

TEST_F(UiAnimatorTest, EventFiresOnceAtItsTimeAndAgainOnEachEntry) {
  GameObject& panel = Spawn("panel");
  auto* animator = panel.GetComponent<Animator>();
  animator->SetTrigger("Show");
  Frames(1);
  PlayFor(0.29f);
  EXPECT_TRUE(Calls(panel).empty());
  PlayFor(0.02f);
  EXPECT_EQ(Calls(panel), std::vector<std::string>{"shown"});
  PlayFor(1);
  EXPECT_EQ(Calls(panel), std::vector<std::string>{"shown"}) << "a state that stays does not repeat it";

  // Hide and straight back to Show before the hide ends: a new entry, a new event.
  animator->SetTrigger("Hide");
  Frames(3);
  animator->SetTrigger("Show");
  Frames(1);
  EXPECT_EQ(animator->CurrentStateName(), "Show");
  PlayFor(0.4f);
  EXPECT_EQ(Calls(panel), (std::vector<std::string>{"shown", "shown"}));
}

TEST_F(UiAnimatorTest, StateChangeMidClipTakesTheNewClipAndDropsTheOldEvents) {
  GameObject& panel = Spawn("panel");
  auto* animator = panel.GetComponent<Animator>();
  animator->SetTrigger("Show");
  Frames(1);
  PlayFor(0.2f);
  EXPECT_NEAR(panel.GetComponent<CanvasGroup>()->alpha, 0.5f, 1e-4f);

  animator->SetTrigger("Hide");
  Frames(1);
  EXPECT_EQ(animator->CurrentStateName(), "Hide");
  EXPECT_NEAR(panel.GetComponent<CanvasGroup>()->alpha, 1, 1e-4f) << "the hide starts from its own first key";
  EXPECT_NEAR(panel.GetComponent<Image>()->color.r, 0.55f, 1e-4f) << "what the new clip leaves alone holds";

  // The hide ends on its exit time in the same frame as its last event: both happen, the
  // event first, with the last key shown.
  PlayFor(0.3f);
  EXPECT_EQ(Calls(panel), std::vector<std::string>{"DisableNow"}) << "Show's event never came";
  EXPECT_FALSE(panel.ActiveSelf());
  EXPECT_EQ(animator->CurrentStateName(), "Hidden");
  EXPECT_NEAR(panel.GetComponent<CanvasGroup>()->alpha, 0, 1e-6f);
}

}  // namespace
