/*
 * Checks curves that interpolate between keys with slopes, and an animator that holds named
 * parameters and walks a state machine over them. The curve tests compare Evaluate with values
 * worked out by hand. The animator tests share a fixture with one Animator in a scene: they set
 * parameters or triggers, advance the scene in 0.1 s frames, then read the state name, because
 * states change during a frame and not inside a setter. The tests of designer data feed JSON
 * through the reflected Read and inspect the collected problems.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation_curve.h"
#include "engine/animator.h"
#include "engine/engine.h"

using namespace Engine;

namespace {

// ---- curves --------------------------------------------------------------------------------

TEST(AnimationCurveTest, PassesThroughEveryKey) {
  // A key is time, value, incoming slope, outgoing slope. Slopes and spacing are uneven here, so
  // the result is right at a key only if the slope terms vanish there.
  const AnimationCurve curve({{0, 1, 0, 3}, {0.5f, -2, 7, -1}, {2, 4, 0.5f, 0}});
  for (const Keyframe& k : curve.keys) EXPECT_FLOAT_EQ(curve.Evaluate(k.time), k.value) << k.time;
}

TEST(AnimationCurveTest, LinearFollowsTheStraightLine) {
  const AnimationCurve curve = AnimationCurve::Linear(1, 10, 3, 20);
  for (float t : {1.0f, 1.3f, 2.0f, 2.5f, 2.99f}) EXPECT_NEAR(curve.Evaluate(t), 10 + 5 * (t - 1), 1e-4) << t;
}

TEST(AnimationCurveTest, EaseInOutIsSmoothstep) {
  struct Case {
    float t;
    float expected;
  };
  // v = 2 + 4 * (3u^2 - 2u^3), u = (t - 1) / 2
  const AnimationCurve curve = AnimationCurve::EaseInOut(1, 2, 3, 6);
  // At t = 1.5, u is 0.25 and 3u^2 - 2u^3 is 0.1875 - 0.03125 = 0.15625, which gives 2 + 4 *
  // 0.15625 = 2.625.
  for (const Case& c : {Case{1, 2}, Case{1.5f, 2.625f}, Case{2, 4}, Case{2.5f, 5.375f}, Case{3, 6}})
    EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-5) << c.t;
}

TEST(AnimationCurveTest, HoldsTheEndValuesOutsideItsKeys) {
  // Both inner slopes are 10, so a curve that carried on past its keys would already be visibly
  // off at 0.999 and 2.001.
  const AnimationCurve curve({{1, 5, 0, 10}, {2, 7, 10, 0}});
  EXPECT_FLOAT_EQ(curve.Evaluate(-100), 5);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.999f), 5);
  EXPECT_FLOAT_EQ(curve.Evaluate(2.001f), 7);
  EXPECT_FLOAT_EQ(curve.Evaluate(1e9f), 7);
  // NaN compares false with any time, so it needs a defined answer: the first key's value.
  EXPECT_FLOAT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 5);
}

TEST(AnimationCurveTest, EmptyAndSingleKeyCurves) {
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0);
  // A single key forms no segment, so its slopes of 5 have no effect.
  const AnimationCurve one({{3, 8, 5, 5}});
  for (float t : {-1.0f, 3.0f, 10.0f}) EXPECT_FLOAT_EQ(one.Evaluate(t), 8);
}

TEST(AnimationCurveTest, TangentsOvershootTheKeys) {
  // Arriving at 1 with a slope of -2 means coming back down from above: a "back" ease.
  const AnimationCurve curve({{0, 0, 0, 0}, {1, 1, -2, 0}});
  // -4u^3 + 5u^2 peaks at u = 5/6.
  EXPECT_NEAR(curve.Evaluate(5.0f / 6.0f), 125.0f / 108.0f, 1e-5);
  // The formula gives 4.05 - 2.916 = 1.134 here, so results are not clamped to the range of the
  // key values.
  EXPECT_GT(curve.Evaluate(0.9f), 1);
}

TEST(AnimationCurveTest, TangentsAreSlopesPerUnitOfTime) {
  // Spreading the keys twice as far apart keeps the slope, so the bulge doubles with the span.
  const AnimationCurve wide({{0, 0, 0, 1}, {2, 0, 0, 0}});
  // Halfway, the outgoing slope weighs 0.125 and is scaled by the span: 0.125 * 1 * 2 = 0.25 here,
  // 0.125 for the narrow curve.
  EXPECT_NEAR(wide.Evaluate(1), 0.25f, 1e-6);
  const AnimationCurve narrow({{0, 0, 0, 1}, {1, 0, 0, 0}});
  EXPECT_NEAR(narrow.Evaluate(0.5f), 0.125f, 1e-6);
}

TEST(AnimationCurveTest, MiddleSegmentUsesItsOwnKeys) {
  AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
  curve.AddKey({2, 3, 0, 0});
  curve.AddKey({-1, 9, 0, 0});  // inserted first
  ASSERT_EQ(curve.Length(), 4);
  EXPECT_FLOAT_EQ(curve.keys.front().time, -1);
  EXPECT_NEAR(curve.Evaluate(0.5f), 0.5f, 1e-6);
  // Segment 1..2: slope 1 leaving 1, flat arriving at 3.
  EXPECT_NEAR(curve.Evaluate(1.5f), 0.5f * 1 + 0.125f + 0.5f * 3, 1e-5);
}

TEST(AnimationCurveTest, InfiniteTangentHoldsTheLeftValue) {
  const float inf = std::numeric_limits<float>::infinity();
  // Put into the interpolation formula, an infinite slope would give infinity or NaN. It means a
  // step instead: the left value holds until the right key takes over at its own time.
  const AnimationCurve stepped({{0, 1, 0, inf}, {1, 2, 0, 0}});
  EXPECT_FLOAT_EQ(stepped.Evaluate(0.99f), 1);
  EXPECT_FLOAT_EQ(stepped.Evaluate(1), 2);
}

TEST(AnimationCurveTest, ReadsDesignerKeys) {
  const Json j = Json::parse(R"({"keys": [
      {"time": 0, "value": 0, "inTangent": 0, "outTangent": 2},
      {"time": 1, "value": 1, "inTangent": 0, "outTangent": 0}]})");
  std::vector<AssetProblem> problems;
  ReadContext ctx(nullptr, "curve.json", &problems);
  AnimationCurve curve;
  TypeInfoOf<AnimationCurve>().Read(&curve, j, ctx);
  EXPECT_TRUE(problems.empty());
  ASSERT_EQ(curve.Length(), 2);
  EXPECT_FLOAT_EQ(curve.keys[0].outTangent, 2);
  // The slope 2 adds 0.125 * 2 = 0.25 and the end value 1 adds half of itself.
  EXPECT_NEAR(curve.Evaluate(0.5f), 0.25f + 0.5f, 1e-6);
}

TEST(AnimationCurveTest, BadDesignerKeysAreReportedNotFatal) {
  const Json j = Json::parse(R"({"keys": [{"time": "soon", "value": 1}]})");
  std::vector<AssetProblem> problems;
  ReadContext ctx(nullptr, "curve.json", &problems);
  AnimationCurve curve;
  TypeInfoOf<AnimationCurve>().Read(&curve, j, ctx);
  // Only the bad field is lost: the key stays in the curve with its value 1 and, being the single
  // key, holds it at time 0.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].pointer, "/keys/0/time");
  EXPECT_FLOAT_EQ(curve.Evaluate(0), 1);
}

// ---- animator parameters -------------------------------------------------------------------

using Type = AnimatorControllerParameterType;

// Gives each test a fresh Animator with declared parameters and no states. The object's name,
// Menu, appears in the warning texts compared below.
class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() : animator(scene.CreateGameObject("Menu").AddComponent<Animator>()) {
    animator.AddParameter("Show", Type::Trigger);
    animator.AddParameter("Hide", Type::Trigger);
    animator.AddParameter("IsVisible", Type::Bool);
    animator.AddParameter("Speed", Type::Float);
    animator.AddParameter("Level", Type::Int);
  }
  static AnimatorStateTransition On(std::string destination, AnimatorConditionMode mode,
                                    std::string parameter, float threshold = 0) {
    return {std::move(destination), {{mode, std::move(parameter), threshold}}};
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Frame(0.1f);
  }

  // Must stay above the reference: members initialise in declaration order, and the animator is
  // created from the scene.
  Scene scene;
  Animator& animator;
};

TEST_F(AnimatorTest, TriggerStaysSetUntilReset) {
  animator.SetTrigger("Show");
  // Without states no transition can consume the trigger, and frames alone must not clear it.
  Frames(3);
  EXPECT_TRUE(animator.GetBool("Show"));
  animator.ResetTrigger("Show");
  EXPECT_FALSE(animator.GetBool("Show"));
}

TEST_F(AnimatorTest, ValuesRoundTripAndStartAtDefaults) {
  // Goes straight into the public list, past AddParameter, with a bool default of true that
  // GetBool must return although nothing has set it.
  animator.parameters.push_back({"Armed", Type::Bool, 0, 0, true});
  EXPECT_TRUE(animator.GetBool("Armed"));
  EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0);
  animator.SetBool("IsVisible", true);
  animator.SetFloat("Speed", 2.5f);
  animator.SetInteger("Level", -3);
  EXPECT_TRUE(animator.GetBool("IsVisible"));
  EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 2.5f);
  EXPECT_EQ(animator.GetInteger("Level"), -3);
  EXPECT_TRUE(animator.GetBool("Armed"));
}

TEST_F(AnimatorTest, ParametersAreFoundByNameOrId) {
  EXPECT_TRUE(animator.HasParameter("Show"));
  EXPECT_FALSE(animator.HasParameter("show"));
  EXPECT_EQ(animator.Parameters()[2].NameHash(), Animator::StringToHash("IsVisible"));
  animator.SetTrigger(Animator::StringToHash("Hide"));
  EXPECT_TRUE(animator.GetBool("Hide"));
  EXPECT_EQ(animator.LastTrigger(), "Hide");
  animator.ResetTrigger(Animator::StringToHash("Hide"));
  EXPECT_FALSE(animator.GetBool(Animator::StringToHash("Hide")));
}

TEST_F(AnimatorTest, UndeclaredOrMistypedParametersChangeNothing) {
  LogCapture capture;
  animator.SetBool("Missing", true);
  // GetBool reads triggers too, but SetBool refuses one: a write must match the declared type.
  animator.SetBool("Show", true);
  animator.SetFloat("Level", 4);
  EXPECT_FALSE(animator.GetBool("Missing"));
  EXPECT_FALSE(animator.GetBool("Show"));
  EXPECT_EQ(animator.GetInteger("Level"), 0);
  EXPECT_TRUE(capture.Has(LogLevel::Warning, "Animator on \"Menu\" has no parameter \"Missing\""));
  EXPECT_TRUE(
      capture.Has(LogLevel::Warning, "Animator on \"Menu\": parameter \"Show\" has type Trigger, not Bool"));
  // One warning for each of the three refused writes; reading the undeclared name adds none.
  EXPECT_EQ(capture.CountLevel(LogLevel::Warning), 3);
}

TEST_F(AnimatorTest, RecordsEveryTriggerAskedFor) {
  LogCapture capture;  // the undeclared one warns
  animator.SetTrigger("Show");
  animator.SetTrigger("Show");
  // Counted although no such parameter exists, so the count tells what callers asked for, not what
  // the animator holds.
  animator.SetTrigger("Shake");
  EXPECT_EQ(animator.TriggerCount("Show"), 2);
  EXPECT_EQ(animator.TriggerCount("Shake"), 1);
  EXPECT_EQ(animator.TriggerCount("Hide"), 0);
  EXPECT_EQ(animator.LastTrigger(), "Shake");
  EXPECT_FALSE(animator.HasParameter("Shake"));
}

// ---- animator states -----------------------------------------------------------------------

class AnimatorStatesTest : public AnimatorTest {
 protected:
  // Runs after the base constructor, so Show and Hide are already declared. The two states form a
  // loop, and Hidden, the first entry, is where the animator starts.
  AnimatorStatesTest() {
    animator.states = {
        {"Hidden", 0, {On("Shown", AnimatorConditionMode::If, "Show")}},
        {"Shown", 0, {On("Hidden", AnimatorConditionMode::If, "Hide")}},
    };
  }
};

TEST_F(AnimatorStatesTest, StartsInTheDefaultState) {
  EXPECT_EQ(animator.CurrentStateName(), "");
  Frames(1);
  EXPECT_EQ(animator.CurrentStateName(), "Hidden");
}

TEST_F(AnimatorStatesTest, TransitionConsumesItsTrigger) {
  animator.SetTrigger("Show");  // before the first frame, as a menu shown at creation does
  // This single frame both enters Hidden and takes its transition.
  Frames(1);
  EXPECT_EQ(animator.CurrentStateName(), "Shown");
  EXPECT_FALSE(animator.GetBool("Show"));
  Frames(2);
  EXPECT_EQ(animator.CurrentStateName(), "Shown");
}

TEST_F(AnimatorStatesTest, UnusedTriggerWaitsForAStateThatTestsIt) {
  Frames(1);
  animator.SetTrigger("Hide");  // Hidden has no use for it
  animator.SetTrigger("Show");
  // Hidden tests only Show, so Hide survives. The frame ends in Shown, because a second transition
  // has to wait for the next frame.
  Frames(1);
  EXPECT_EQ(animator.CurrentStateName(), "Shown");
  EXPECT_TRUE(animator.GetBool("Hide"));
  Frames(1);  // the stale trigger fires now
  EXPECT_EQ(animator.CurrentStateName(), "Hidden");
  EXPECT_FALSE(animator.GetBool("Hide"));
}

TEST_F(AnimatorStatesTest, BoolConditionsFollowTheValue) {
  animator.states = {
      {"Off", 0, {On("On", AnimatorConditionMode::If, "IsVisible")}},
      {"On", 0, {On("Off", AnimatorConditionMode::IfNot, "IsVisible")}},
  };
  animator.SetBool("IsVisible", true);
  Frames(1);
  EXPECT_EQ(animator.CurrentStateName(), "On");
  Frames(1);
  EXPECT_EQ(animator.CurrentStateName(), "On");  // a bool is not consumed, nor does it re-fire
  EXPECT_TRUE(animator.GetBool("IsVisible"));
  animator.SetBool("IsVisible", false);
  Frames(1);
  EXPECT_EQ(animator.CurrentStateName(), "Off");
}

TEST_F(AnimatorStatesTest, NumberConditionsCompareWithTheThreshold) {
  struct Case {
    AnimatorConditionMode mode;
    const char* parameter;
    float value;
    bool fires;
  };
  const std::vector<Case> cases = {
      {AnimatorConditionMode::Greater, "Speed", 1.5f, true},
      {AnimatorConditionMode::Greater, "Speed", 1, false},
      {AnimatorConditionMode::Less, "Speed", 0.5f, true},
      {AnimatorConditionMode::Less, "Speed", 1, false},
      {AnimatorConditionMode::Equals, "Level", 1, true},
      {AnimatorConditionMode::Equals, "Level", 2, false},
      {AnimatorConditionMode::NotEqual, "Level", 2, true},
      {AnimatorConditionMode::NotEqual, "Level", 1, false},
      {AnimatorConditionMode::Greater, "Level", 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.parameter) + " " + std::to_string(c.value));
    // The threshold is 1 in each case. Greater and Less are strict, so a value of exactly 1
    // satisfies neither.
    animator.states = {{"A", 0, {On("B", c.mode, c.parameter, 1)}}, {"B", 0, {}}};
    // The animator is reused, and a case that fired left it in B, so it has to be put back into A.
    animator.Play("A");
    // A setter of the wrong type would be refused. The Level cases hold whole numbers, so the cast
    // loses nothing.
    if (std::string(c.parameter) == "Speed")
      animator.SetFloat("Speed", c.value);
    else
      animator.SetInteger("Level", static_cast<int32_t>(c.value));
    Frames(1);
    EXPECT_EQ(animator.CurrentStateName(), c.fires ? "B" : "A");
  }
}

TEST_F(AnimatorStatesTest, ExitTimeWaitsForTheStateToPlay) {
  AnimatorStateTransition back;
  back.destination = "Idle";
  back.hasExitTime = true;
  animator.states = {{"Idle", 0, {On("Pulse", AnimatorConditionMode::If, "Show")}}, {"Pulse", 0.35f, {back}}};
  animator.SetTrigger("Show");
  Frames(1);  // enters Idle, leaves for Pulse at once
  ASSERT_EQ(animator.CurrentStateName(), "Pulse");
  // The entering frame adds no play time, so these three make 0.3 s, still short of 0.35 s.
  Frames(3);
  EXPECT_EQ(animator.CurrentStateName(), "Pulse");
  Frames(1);  // 0.4 s played
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

TEST_F(AnimatorStatesTest, AnyStateTransitionsComeFirstAndOneFiresPerFrame) {
  animator.anyStateTransitions = {On("Hidden", AnimatorConditionMode::If, "Hide")};
  std::vector<std::string> entered;
  // Subscribed before the first frame so that the initial entry is recorded too.
  animator.onStateEntered.Add([&](const std::string& name) { entered.push_back(name); });
  Frames(1);
  animator.SetTrigger("Show");
  Frames(1);
  animator.SetTrigger("Hide");
  animator.SetTrigger("Show");
  Frames(1);  // Hide from any state wins over Shown's own; Show is left for the next frame
  EXPECT_EQ(animator.CurrentStateName(), "Hidden");
  Frames(1);
  EXPECT_EQ(entered, (std::vector<std::string>{"Hidden", "Shown", "Hidden", "Shown"}));
}

TEST_F(AnimatorStatesTest, BrokenDesignerDataWarnsOnceAndNeverFires) {
  // IsVisible becomes true below, so this condition holds and only the missing destination stops
  // the transition. The next one fails on its parameter instead.
  animator.states[0].transitions.push_back(On("Nowhere", AnimatorConditionMode::If, "IsVisible"));
  animator.states[0].transitions.push_back(On("Shown", AnimatorConditionMode::If, "Ghost"));
  animator.defaultState = "Gone";
  LogCapture capture;
  animator.SetBool("IsVisible", true);
  // The same bad entries are met again on later frames, yet the total stays at one warning per
  // mistake. The missing default falls back to the first state.
  Frames(3);
  EXPECT_EQ(animator.CurrentStateName(), "Hidden");
  EXPECT_TRUE(capture.Has(LogLevel::Warning,
                          "Animator on \"Menu\": transition from \"Hidden\" to unknown state \"Nowhere\""));
  EXPECT_TRUE(
      capture.Has(LogLevel::Warning,
                  "Animator on \"Menu\": transition from \"Hidden\" tests unknown parameter \"Ghost\""));
  EXPECT_TRUE(capture.Has(LogLevel::Warning,
                          "Animator on \"Menu\" has no default state \"Gone\", starts in \"Hidden\""));
  EXPECT_EQ(capture.CountLevel(LogLevel::Warning), 3);
}

TEST_F(AnimatorStatesTest, CopiesKeepDesignerDataButNotRuntimeValues) {
  animator.SetBool("IsVisible", true);
  animator.SetTrigger("Show");
  Frames(1);
  // The source is now in Shown, with IsVisible true and one Show counted. The copy takes the
  // states and parameter declarations but starts with default values, no trigger count and no
  // current state.
  Animator& copy = scene.Instantiate(animator);
  EXPECT_EQ(copy.states.size(), 2u);
  EXPECT_TRUE(copy.HasParameter("IsVisible"));
  EXPECT_FALSE(copy.GetBool("IsVisible"));
  EXPECT_EQ(copy.TriggerCount("Show"), 0);
  EXPECT_EQ(copy.CurrentStateName(), "");
}

TEST(AnimatorDataTest, ReadsDesignerStateMachine) {
  // Hidden is listed second, so starting there shows that defaultState is looked up by name.
  const Json j = Json::parse(R"({
    "parameters": [{"name": "Show", "type": "Trigger"},
                   {"name": "IsVisible", "type": "Bool", "defaultBool": true}],
    "defaultState": "Hidden",
    "states": [{"name": "Shown", "duration": 0.3},
               {"name": "Hidden", "transitions": [{"destination": "Shown",
                 "conditions": [{"mode": "If", "parameter": "Show"}]}]}]})");
  std::vector<AssetProblem> problems;
  ReadContext ctx(nullptr, "menu.json", &problems);
  Scene scene;
  Animator& animator = scene.CreateGameObject("Menu").AddComponent<Animator>();
  TypeInfoOf<Animator>().Read(&animator, j, ctx);
  // The streamed text is evaluated only on failure, so front() is not called on an empty list.
  ASSERT_TRUE(problems.empty()) << problems.front().ToString();
  EXPECT_TRUE(animator.GetBool("IsVisible"));
  scene.Frame(0.1f);
  EXPECT_EQ(animator.CurrentStateName(), "Hidden");
  animator.SetTrigger("Show");
  scene.Frame(0.1f);
  EXPECT_EQ(animator.CurrentStateName(), "Shown");
}

TEST(AnimatorDataTest, UnknownEnumNameIsReported) {
  const Json j = Json::parse(R"({"parameters": [{"name": "Show", "type": "Trigger!"}]})");
  std::vector<AssetProblem> problems;
  ReadContext ctx(nullptr, "menu.json", &problems);
  Scene scene;
  Animator& animator = scene.CreateGameObject("Menu").AddComponent<Animator>();
  TypeInfoOf<Animator>().Read(&animator, j, ctx);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].pointer, "/parameters/0/type");
}

}  // namespace

namespace {

TEST_F(AnimatorStatesTest, AMovingStatePlaysItsKeysAndLeavingItReturnsToRest) {
  // A shake of 0.4 s: out to +1 x at its middle, back at its end, then the rest state again.
  AnimatorStateTransition back{"Hidden", {}, true, 1};
  // Key times are fractions of the duration: 0.5 is 0.2 s into the 0.4 s. The vectors are offsets
  // added to the resting local position, so x = 3 peaks at 4.
  animator.states = {
      {"Hidden", 0, {On("Shake", AnimatorConditionMode::If, "Show")}},
      {"Shake", 0.4f, {back}, {{0, Vector3(0)}, {0.5f, Vector3(1, 0, 0)}, {1, Vector3(0)}}},
  };
  animator.Transform().SetLocalPosition(Vector3(3, 2, 1));
  Frames(1);
  animator.SetTrigger("Show");
  Frames(1);  // enters the shake at its start
  EXPECT_NEAR(animator.Transform().LocalPosition().x, 3, 1e-5);
  Frames(1);  // 0.1 s in: a quarter of the way, half of the offset
  EXPECT_NEAR(animator.Transform().LocalPosition().x, 3.5f, 1e-5);
  EXPECT_NEAR(animator.Transform().LocalPosition().y, 2, 1e-5);
  Frames(1);
  EXPECT_NEAR(animator.Transform().LocalPosition().x, 4, 1e-5);
  // On paper the second of these frames reaches 0.4 s; the third leaves room for rounding in the
  // summed frame times. The position check is exact, so the rest position must come back without
  // drift.
  Frames(3);
  EXPECT_EQ(animator.CurrentStateName(), "Hidden");
  EXPECT_EQ(animator.Transform().LocalPosition(), Vector3(3, 2, 1));
}

}  // namespace
