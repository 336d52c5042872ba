/*
 * Steps toolkit counters, gauges and fly-to-target elements through scene frames of fixed length
 * and compares what they show with values worked out by hand. Fixtures own the scene and build the
 * objects in it, while tests keep plain references to those objects. The sampling helpers advance
 * a frame first and read second, so settings and target changes have to be in place before a
 * helper is called. Frame lengths are binary fractions such as 0.25 and 0.125, which lets many
 * results be compared exactly. Tables of cases feed the parameterized tests, with the
 * float-to-integer casts checked separately without a scene.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation_curve.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/ui_fixture.h"
#include "toolkit/localization/locale_def.h"
#include "toolkit/localization/localization_manager.h"
#include "toolkit/localization/text_wrapper.h"
#include "toolkit/pooling/pooled_object.h"
#include "toolkit/pooling/pools_manager.h"
#include "toolkit/register_types.h"
#include "toolkit/ui/number_cast.h"
#include "toolkit/ui/ui_best_score_panel.h"
#include "toolkit/ui/ui_incrementable_counter.h"
#include "toolkit/ui/ui_incrementable_gauge.h"
#include "toolkit/ui/ui_move_to_target.h"

namespace {

using Engine::Animator;
using Engine::AnimatorControllerParameterType;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;
using Vorn::Toolkit::PooledObject;
using Vorn::Toolkit::PoolsManager;
using Vorn::Toolkit::Localization::LocaleDef;
using Vorn::Toolkit::Localization::LocalizationManager;
using Vorn::Toolkit::UI::TextWrapper;
using Vorn::Toolkit::UI::UIBestScorePanel;
using Vorn::Toolkit::UI::UIIncrementableCounter;
using Vorn::Toolkit::UI::UIIncrementableGauge;
using Vorn::Toolkit::UI::UIMoveToTarget;

constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();
constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
// Used as an input only. NaN is unequal even to itself, so an expected value of NaN could never
// match; the cases expect an ordinary number instead.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// ---- float to integer ------------------------------------------------------------------------

struct CastCase {
  float value;
  int64_t as64;
  // The two widths saturate separately: 2^31 is still exact in as64 but becomes kMax32 here.
  int32_t as32;
};

// GoogleTest finds this overload through the argument's namespace, so it has to stay beside the
// type. Without it a failing case would be reported as raw bytes.
void PrintTo(const CastCase& c, std::ostream* os) {
  *os << c.value;
}

class NumberCast : public ::testing::TestWithParam<CastCase> {};

// Converting a float outside the integer's range, or NaN, is undefined behaviour in C++, so the
// range has to be settled before the cast. In range the fraction is dropped, not rounded down:
// -3.9 gives -3, not -4.
TEST_P(NumberCast, TruncatesTowardsZeroAndHoldsToTheRange) {
  EXPECT_EQ(Vorn::Toolkit::UI::ToInt64Clamped(GetParam().value), GetParam().as64);
  EXPECT_EQ(Vorn::Toolkit::UI::ToInt32Clamped(GetParam().value), GetParam().as32);
}

// The values sit on both sides of each limit. Floats just below 2^31 are 128 apart, hence
// 2147483520 as the last one that fits in 32 bits. The negative limits are powers of two and so
// exact in a float, which makes -2^31 a valid int32 and not an overflow.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberCast,
    ::testing::Values(CastCase{3.9f, 3, 3}, CastCase{-3.9f, -3, -3}, CastCase{0.0f, 0, 0},
                      CastCase{kNaN, 0, 0},
                      CastCase{2147483520.0f, 2147483520, 2147483520},  // the last float below 2^31
                      CastCase{2147483648.0f, 2147483648, kMax32},      // 2^31
                      CastCase{-2147483648.0f, -2147483648LL, kMin32},
                      CastCase{9223372036854775808.0f, kMax64, kMax32},  // 2^63, what float(kMax64) gives
                      CastCase{-9223372036854775808.0f, kMin64, kMin32},
                      CastCase{std::numeric_limits<float>::infinity(), kMax64, kMax32},
                      CastCase{-std::numeric_limits<float>::infinity(), kMin64, kMin32}));

// ---- counter ---------------------------------------------------------------------------------

// A counter with a label and an animator that declares the two pulses; frames advance real
// time by exact binary fractions so the roll's shares come out exact.
class CounterTest : public ::testing::Test {
 protected:
  CounterTest() {
    GameObject& go = scene.CreateGameObject("Counter");
    label = &go.AddComponent<TextWrapper>();
    counter = &go.AddComponent<UIIncrementableCounter>();
    counter->text = label;
    // The animator sits on a child object so that a test can deactivate it while the counter on
    // the parent keeps receiving frames.
    GameObject& pulse = scene.CreateGameObject("Pulse", &go.Transform());
    animator = &pulse.AddComponent<Animator>();
    // Parameter names must match the strings the tests query; the counter is never told them by
    // the fixture.
    animator->AddParameter("Increment", AnimatorControllerParameterType::Trigger);
    animator->AddParameter("Decrement", AnimatorControllerParameterType::Trigger);
    counter->animator = animator;
  }

  // What the label shows after each of frames frames of dt seconds.
  std::vector<std::string> Shown(int frames, float dt) {
    std::vector<std::string> shown;
    for (int i = 0; i < frames; ++i) {
      // The frame runs before the label is read, so the first entry already includes dt. A roll
      // from 0 to 100 over 1 s without delay starts with "25" at dt 0.25, not with "0".
      scene.Frame(dt);
      shown.push_back(label->text());
    }
    return shown;
  }

  Engine::Scene scene;
  // These three point at components created in the scene above. Nothing here deletes them, and
  // they are usable only while that scene lives.
  TextWrapper* label;
  UIIncrementableCounter* counter;
  Animator* animator;
};

struct RollCase {
  const char* name;
  float delay;
  float incDuration;
  int64_t from;
  int64_t to;
  float dt;
  // Its length also sets how many frames the test runs, so adding an entry extends the run by one
  // frame.
  std::vector<std::string> shown;  // after each frame
};

void PrintTo(const RollCase& c, std::ostream* os) {
  *os << c.name;
}

// CounterTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CounterRoll : public CounterTest, public ::testing::WithParamInterface<RollCase> {};

TEST_P(CounterRoll, WaitsThenRollsAndEndsExactlyOnTheTarget) {
  const RollCase& c = GetParam();
  counter->delay = c.delay;
  counter->incDuration = c.incDuration;
  counter->Init(c.from);
  scene.Frame(0.375f);  // the roll counts from the target change, not from the scene's start
  // Delay and duration are both measured from this call. With delay 0.5, duration 1 and dt 0.25,
  // frame 2 only uses up the delay and still shows 0; frame 3 is a quarter into the roll and shows
  // 25.
  counter->SetTargetValue(c.to);
  EXPECT_EQ(Shown(static_cast<int>(c.shown.size()), c.dt), c.shown);
  // Checked as an integer besides the text, since interpolating in single precision could stop
  // near the target: 100000001 becomes 100000000 in a float.
  EXPECT_EQ(counter->CurrentValue(), c.to);
}

// Down loses 60 * 0.25 = 15 per frame. In the top-of-range case the halfway value is already 2^63
// as a float, so the clamp shows kMax64 from the first frame. GoogleTest builds the test names
// from the name field, so names must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, CounterRoll,
    ::testing::Values(
        RollCase{"DelayThenLinear", 0.5f, 1, 0, 100, 0.25f, {"0", "0", "25", "50", "75", "100", "100"}},
        RollCase{"Down", 0, 1, 100, 40, 0.25f, {"85", "70", "55", "40"}},
        RollCase{"ZeroDurationJumpsOnceTheDelayIsOver", 0.5f, 0, 0, 100, 0.25f, {"0", "100"}},
        RollCase{"NaNDurationJumps", 0, kNaN, 0, 100, 0.25f, {"100"}},
        // Single precision: approximate on the way, exact at the end.
        RollCase{"BeyondSinglePrecision", 0, 1, 0, 100000001, 0.5f, {"50000000", "100000001"}},
        // Both ends round to 2^63 in a float, one past the largest int64.
        RollCase{"AtTheTopOfTheRange", 0, 1, kMax64 - 1000, kMax64, 0.5f, {std::to_string(kMax64)}}),
    [](const auto& c) { return std::string(c.param.name); });

// GetBool tells whether a trigger is pending, while TriggerCount adds up how often it was set.
// That is why Increment reads false after the second change although its count stays at 1.
TEST_F(CounterTest, PulsesTheWayTheTargetMovesAndResetsTheOtherPulse) {
  counter->Init(100);
  EXPECT_EQ(animator->TriggerCount("Increment") + animator->TriggerCount("Decrement"), 0)
      << "Init pulses nothing";

  counter->SetTargetValue(150);
  EXPECT_TRUE(animator->GetBool("Increment"));
  EXPECT_FALSE(animator->GetBool("Decrement"));

  // The target drops from 150 to 40 with no frame in between. The pending Increment must be
  // cleared, or both pulses would be waiting when the animator next runs.
  counter->SetTargetValue(40);
  EXPECT_FALSE(animator->GetBool("Increment"));
  EXPECT_TRUE(animator->GetBool("Decrement"));
  EXPECT_EQ(animator->TriggerCount("Increment"), 1);
  EXPECT_EQ(animator->TriggerCount("Decrement"), 1);
}

TEST_F(CounterTest, SameTargetNeitherPulsesNorRestartsTheRoll) {
  counter->incDuration = 1;
  counter->Init(5);
  counter->SetTargetValue(5);
  EXPECT_EQ(animator->TriggerCount("Increment"), 0);
  EXPECT_EQ(Shown(1, 0.25f), std::vector<std::string>{"5"});

  // The roll spans 100 in 1 s, so each frame adds 25 to the starting 5.
  counter->SetTargetValue(105);
  EXPECT_EQ(Shown(2, 0.25f), (std::vector<std::string>{"30", "55"}));
  counter->SetTargetValue(105);  // mid-roll: the roll goes on where it was
  // A restarted roll would begin again from 55 and show 67 here instead of 80.
  EXPECT_EQ(Shown(2, 0.25f), (std::vector<std::string>{"80", "105"}));
  EXPECT_EQ(animator->TriggerCount("Increment"), 1);
}

TEST_F(CounterTest, ATargetChangeMidRollStartsFromTheNumberShown) {
  counter->incDuration = 1;
  counter->Init(0);
  counter->SetTargetValue(100);
  EXPECT_EQ(Shown(2, 0.25f), (std::vector<std::string>{"25", "50"}));
  counter->SetTargetValue(0);
  // The new roll's origin is the number on display at the change, not the abandoned target of 100.
  // From 50 down to 0 each frame takes 12.5, and the fraction is cut: 37.5 shows as 37 and 12.5 as
  // 12.
  EXPECT_EQ(counter->lastTargetChangeValue, 50);
  EXPECT_EQ(Shown(4, 0.25f), (std::vector<std::string>{"37", "25", "12", "0"}));
}

TEST_F(CounterTest, AnInactiveAnimatorIsNotPulsedAndTheNumberStillRolls) {
  animator->GameObject().SetActive(false);
  counter->SetTargetValue(10);
  // One frame of a whole second is enough for the default delay and duration to run out, so longer
  // defaults would break this test.
  scene.Frame(1);
  EXPECT_EQ(label->text(), "10");
  EXPECT_EQ(animator->TriggerCount("Increment"), 0);

  // Both links are optional: with neither set, the value still has to reach its target.
  counter->animator = nullptr;
  counter->text = nullptr;
  counter->SetTargetValue(20);
  scene.Frame(1);
  EXPECT_EQ(counter->CurrentValue(), 20);
  EXPECT_EQ(label->text(), "10") << "without a label nothing is written";
}

struct FormatCase {
  const char* name;
  std::string strFormat;
  bool localized;
  int64_t value;
  std::string shown;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << c.name;
}

class CounterFormat : public CounterTest, public ::testing::WithParamInterface<FormatCase> {
 protected:
  CounterFormat() {
    // The first entry has the hole the counter fills. The second asks for an argument that is not
    // supplied, which forces the fallback to the plain number.
    locale.keys["score"] = "Score {0}";
    locale.keys["broken"] = "Score {1}";
  }
  LocaleDef locale;
};

TEST_P(CounterFormat, FillsTheHoleOrFallsBackToThePlainNumber) {
  const FormatCase& c = GetParam();
  GameObject& go = scene.CreateGameObject("Localization");
  go.AddComponent<LocalizationManager>().SetCurrentLocale(&locale);
  counter->strFormat = c.strFormat;
  counter->localized = c.localized;
  // Init writes the label at once, so the format, the localized flag and the current locale must
  // be set before it; no frame is run here.
  counter->Init(c.value);
  EXPECT_EQ(label->text(), c.shown);
}

// Doubled braces are literals, so "{{{0}}}" with 9 gives "{9}". A format that cannot be applied
// yields the bare number, while one without a hole is valid and hides the number. A missing key
// comes back as "#nope#", which has no hole and is therefore shown unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, CounterFormat,
                         ::testing::Values(FormatCase{"NoFormat", "", false, -42, "-42"},
                                           FormatCase{"Hole", "x{0} coins", false, 7, "x7 coins"},
                                           FormatCase{"HoleWithSpec", "{0:>4}", false, 7, "   7"},
                                           FormatCase{"NoHole", "Best", false, 7, "Best"},
                                           FormatCase{"LiteralBraces", "{{{0}}}", false, 9, "{9}"},
                                           FormatCase{"OtherHole", "{1} coins", false, 5, "5"},
                                           FormatCase{"SpecTheNumberRejects", "{0:N0}", false, 1234, "1234"},
                                           FormatCase{"StrayBrace", "{0} {", false, 3, "3"},
                                           FormatCase{"Localized", "score", true, 12, "Score 12"},
                                           FormatCase{"LocalizedOtherHole", "broken", true, 12, "12"},
                                           FormatCase{"LocalizedMissingKey", "nope", true, 12, "#nope#"}),
                         [](const auto& c) { return std::string(c.param.name); });

// The scene holds no LocalizationManager, so a localized format has nothing to look its key up in.
// The marker replaces the whole text, number included.
TEST(CounterWithoutLocalization, ShowsTheNoLocaleMarker) {
  Engine::Scene scene;
  GameObject& go = scene.CreateGameObject("Counter");
  auto& counter = go.AddComponent<UIIncrementableCounter>();
  counter.text = &go.AddComponent<TextWrapper>();
  counter.strFormat = "score";
  counter.localized = true;
  counter.Init(3);
  EXPECT_EQ(counter.text->text(), "#####");
}

// ---- best score panel ------------------------------------------------------------------------

TEST_F(CounterTest, BestScorePanelGoesToTheWorldPointAndShowsTheScoreAtOnce) {
  GameObject& parent = scene.CreateGameObject("Hud");
  // The offset parent separates world from local coordinates: writing {5, 5, 5} as a local
  // position would put the panel at {6, 7, 8}.
  parent.Transform().SetPosition({1, 2, 3});
  auto& panel = scene.CreateGameObject("Best", &parent.Transform()).AddComponent<UIBestScorePanel>();
  panel.scoreCounter = counter;
  counter->Init(7);

  panel.Setup({5, 5, 5}, 1234);

  const Engine::Vector3 at = panel.Transform().Position();
  EXPECT_NEAR(at.x, 5, 1e-5f);
  EXPECT_NEAR(at.y, 5, 1e-5f);
  EXPECT_NEAR(at.z, 5, 1e-5f);
  EXPECT_EQ(label->text(), "1234");
  EXPECT_EQ(counter->targetValue, 1234);
  // Going from 7 to 1234 would pulse Increment if the score were set as a new target; the panel
  // has to set it without a roll, the way Init does.
  EXPECT_EQ(animator->TriggerCount("Increment"), 0);
  EXPECT_EQ(Shown(1, 0.25f), std::vector<std::string>{"1234"}) << "no roll follows";
}

// ---- gauge -----------------------------------------------------------------------------------

struct GaugeState {
  int32_t level;
  float value;
  // The tolerance absorbs rounding from values such as 0.3 that are not exact in binary. A NaN
  // value never compares equal, so one leaking out of the gauge fails the test.
  bool operator==(const GaugeState& o) const { return level == o.level && std::abs(value - o.value) < 1e-5f; }
};

void PrintTo(const GaugeState& s, std::ostream* os) {
  *os << "(" << s.level << ", " << s.value << ")";
}

struct RollOverCase {
  const char* name;
  bool smoothUp;
  bool smoothDown;
  GaugeState from;
  GaugeState to;
  std::vector<GaugeState> frames;  // after each frame of 0.125 s
};

void PrintTo(const RollOverCase& c, std::ostream* os) {
  *os << c.name;
}

class GaugeTest : public ::testing::Test {
 protected:
  GaugeTest() {
    GameObject& go = scene.CreateGameObject("Gauge");
    go.SetActive(false);  // settings in place before creation, as when loaded
    gauge = &go.AddComponent<UIIncrementableGauge>();
    image = &scene.CreateGameObject("Fill", &go.Transform()).AddComponent<Engine::Image>();
    // Starts full so that the gauge drawing itself empty at creation is a visible change from 1 to
    // 0.
    image->SetFillAmount(1);
    gauge->gaugeImage = image;
    go.SetActive(true);
  }

  // Records level and share together after each frame, since a rollover changes both in the same
  // step.
  std::vector<GaugeState> Run(int frames) {
    std::vector<GaugeState> states;
    for (int i = 0; i < frames; ++i) {
      scene.Frame(0.125f);
      states.push_back({gauge->currentLevel, gauge->CurrentValue()});
    }
    return states;
  }

  Engine::Scene scene;
  UIIncrementableGauge* gauge;
  Engine::Image* image;
};

class GaugeRollOver : public GaugeTest, public ::testing::WithParamInterface<RollOverCase> {};

TEST_P(GaugeRollOver, CrossesOneWholeBarPerFrameAtMostThenSettles) {
  const RollOverCase& c = GetParam();
  gauge->smoothLevelUp = c.smoothUp;
  gauge->smoothLevelDown = c.smoothDown;
  // Places the gauge at the starting state without motion. The target set next is then the only
  // source of movement.
  gauge->QuickResetToLevel(c.from.level, c.from.value);
  gauge->SetTargetValue(c.to.value, c.to.level);
  EXPECT_EQ(Run(static_cast<int>(c.frames.size())), c.frames);
  // Two further frames catch an overshoot or a second rollover after the target has been reached.
  EXPECT_EQ(Run(2), (std::vector<GaugeState>{c.to, c.to})) << "settled";
}

// At the default speed a frame moves 0.125 of a bar. SmoothUp goes 0.75, 0.875, then reaches 1 and
// becomes level 1 at 0, while JumpUp lands on {1, 0.3} in one frame. Two levels take two frames,
// as only one bar is crossed per frame. JumpUpTwoLevels and JumpDown switch on the flag for the
// opposite direction to show it has no effect.
INSTANTIATE_TEST_SUITE_P(
    Cases, GaugeRollOver,
    ::testing::Values(RollOverCase{"SmoothUp",
                                   true,
                                   false,
                                   {0, 0.75f},
                                   {1, 0.3f},
                                   {{0, 0.875f}, {1, 0}, {1, 0.125f}, {1, 0.25f}, {1, 0.3f}}},
                      RollOverCase{"JumpUp", false, false, {0, 0.75f}, {1, 0.3f}, {{1, 0.3f}}},
                      RollOverCase{
                          "JumpUpTwoLevels", false, true, {0, 0.75f}, {2, 0.5f}, {{1, 0.5f}, {2, 0.5f}}},
                      RollOverCase{"SmoothDown",
                                   false,
                                   true,
                                   {1, 0.25f},
                                   {0, 0.75f},
                                   {{1, 0.125f}, {0, 1}, {0, 0.875f}, {0, 0.75f}}},
                      RollOverCase{"JumpDown", true, false, {1, 0.25f}, {0, 0.75f}, {{0, 0.75f}}},
                      RollOverCase{"WithinALevel",
                                   false,
                                   false,
                                   {0, 0.5f},
                                   {0, 0.1f},
                                   {{0, 0.375f}, {0, 0.25f}, {0, 0.125f}, {0, 0.1f}}}),
    [](const auto& c) { return std::string(c.param.name); });

// A rising frame adds 2 * 0.125 = 0.25 and a falling one takes 0.5 * 0.125 = 0.0625, so 0.5 goes
// to 0.4375 and then 0.375.
TEST_F(GaugeTest, SpeedsApplyToTheirDirection) {
  gauge->incSpeed = 2;
  gauge->decSpeed = 0.5f;
  gauge->SetTargetValue(1, 0);
  EXPECT_EQ(Run(2), (std::vector<GaugeState>{{0, 0.25f}, {0, 0.5f}}));
  gauge->SetTargetValue(0, 0);
  EXPECT_EQ(Run(2), (std::vector<GaugeState>{{0, 0.4375f}, {0, 0.375f}}));
}

TEST_F(GaugeTest, TargetIsHeldToABarAndAQuickResetStopsAnyMotion) {
  gauge->SetTargetValue(1.75f, 3);
  EXPECT_EQ(gauge->targetValue, 1);
  // Leaves the gauge part way to level 3, so the reset has real motion to stop. If the old target
  // survived, the next frames would climb again.
  Run(2);
  gauge->QuickResetToLevel(0, 0);
  EXPECT_EQ(Run(3), (std::vector<GaugeState>(3, {0, 0})));
  EXPECT_EQ(image->FillAmount(), 0);
}

TEST_F(GaugeTest, AnUndefinedShareCountsAsEmptyAndSettles) {
  // A share can be undefined when it comes from a division such as 0 / 0. NaN fails every ordering
  // comparison, so without being turned into 0 it could pass through a clamp and never count as
  // reached.
  gauge->QuickResetToLevel(0, kNaN);
  EXPECT_EQ(gauge->CurrentValue(), 0);
  gauge->QuickResetToLevel(0, 0.25f);
  gauge->SetTargetValue(kNaN, 0);
  EXPECT_EQ(Run(3), (std::vector<GaugeState>{{0, 0.125f}, {0, 0}, {0, 0}}));
}

TEST_F(GaugeTest, DrawsTheValueHeldToABarOnTheChosenAnchorAxisAndTheFill) {
  EXPECT_EQ(image->FillAmount(), 0) << "drawn empty at creation";
  auto& bar = scene.CreateGameObject("Bar").AddComponent<RectTransform>();
  bar.SetAnchorMax({0.5f, 0.25f});
  gauge->gaugeRect = &bar;
  gauge->x = true;
  gauge->imageMaxFillRatio = 0.5f;

  // The raw value is kept as given while the drawing is clamped: 1.5 draws as a full bar, giving
  // anchor x 1 and fill 1 * 0.5 = 0.5. Anchor y keeps its 0.25 because only x is chosen.
  gauge->SetRawValue(1.5f);
  EXPECT_EQ(gauge->CurrentValue(), 1.5f);
  EXPECT_EQ(bar.AnchorMax(), Vector2(1, 0.25f));
  EXPECT_EQ(image->FillAmount(), 0.5f);

  gauge->y = true;
  gauge->SetRawValue(-0.5f);
  EXPECT_EQ(bar.AnchorMax(), Vector2(0, 0));
  EXPECT_EQ(image->FillAmount(), 0);
}

// ---- fly-to-target ---------------------------------------------------------------------------

// Templates outlive the game scene their instances live in.
struct TemplateScene {
  // Held in a base class listed before CanvasWorld because bases are destroyed in reverse order:
  // the game scene goes first and the templates after it. As a member of FlightTest it would be
  // destroyed before either base.
  Engine::Scene templates{Engine::SceneOptions{.playing = false}};
};

// A flyer and its target side by side under the canvas, so the target's local position is its
// anchored position. Frames are a quarter of a second.
class FlightTest : public ::testing::Test, public TemplateScene, public UiTest::CanvasWorld {
 protected:
  static constexpr float kDt = 0.25f;

  // GoogleTest runs this once for every suite built on the fixture, including the parameterized
  // one, so registration may happen more than once in a process.
  static void SetUpTestSuite() { Vorn::Toolkit::RegisterTypes(); }

  FlightTest() : target(Element("Target", {.position = {100, 200}})) {}

  void Configure(UIMoveToTarget& m) {
    m.target = &target;
    m.initialDelay = 0.5f;
    m.animDuration = 1;
    // The axes get different curves so that swapping them would show: at three quarters of the
    // flight the linear curve gives 0.75 and the eased one 0.84375.
    m.xCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    m.yCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    m.onMoveDone.Add([this] { ++done; });
  }

  // A flyer built inactive with its settings, then activated, as a template instance is.
  UIMoveToTarget& Flyer(Vector2 start) {
    RectTransform& rect = Element("Flyer", {.position = start});
    // Activation starts the flight, so the component must be added and configured while the object
    // is inactive; otherwise it would start without a target.
    rect.GameObject().SetActive(false);
    auto& m = rect.GameObject().AddComponent<UIMoveToTarget>();
    Configure(m);
    rect.GameObject().SetActive(true);
    return m;
  }

  std::vector<Vector2> Path(RectTransform& rect, int frames) {
    std::vector<Vector2> path;
    for (int i = 0; i < frames; ++i) {
      scene.Frame(kDt);
      path.push_back(rect.AnchoredPosition());
    }
    return path;
  }

  RectTransform& target;
  int done = 0;
};

TEST_F(FlightTest, FollowsBothCurvesToTheTargetAfterTheDelayAndReportsOnce) {
  UIMoveToTarget& m = Flyer({-50, 10});
  m.StartMove();  // the same frame as the activation: still one flight
  RectTransform& rect = *m.GetComponent<RectTransform>();

  // Frame 1 ends the activation's frame, the delay runs to frame 3, where the first step is
  // taken after the updates and the second at the end of that frame; frame 5 reaches the end
  // of the curves and frame 6 sees that no time remains.
  const std::vector<Vector2> path = Path(rect, 5);
  // The cubic that an ease-in-out curve with flat ends follows from 0 to 1. At u = 0.75 it gives
  // 0.84375, so y is 10 + 190 * 0.84375 = 170.3125.
  auto ease = [](float u) { return u * u * (3 - 2 * u); };
  const std::vector<Vector2> expected = {{-50, 10},
                                         {-50, 10},
                                         {-50 + 150 * 0.5f, 10 + 190 * ease(0.5f)},
                                         {-50 + 150 * 0.75f, 10 + 190 * ease(0.75f)},
                                         {100, 200}};
  ASSERT_EQ(path.size(), expected.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    EXPECT_NEAR(path[i].x, expected[i].x, 1e-3f) << "frame " << i + 1;
    EXPECT_NEAR(path[i].y, expected[i].y, 1e-3f) << "frame " << i + 1;
  }
  // Arriving and reporting are separate: the element is on the target after frame 5, but the
  // callback comes in frame 6.
  EXPECT_EQ(done, 0);
  EXPECT_EQ(Path(rect, 1), std::vector<Vector2>{Vector2(100, 200)});
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(m.Moving());
  // Eight frames are more than the six a whole flight takes, so a queued second one would have
  // time to report.
  Path(rect, 8);
  EXPECT_EQ(done, 1) << "autoStart and StartMove did not queue a second flight";
  EXPECT_TRUE(m.GameObject().ActiveSelf()) << "kept without destroyOnEnd";
}

class FlightDuration : public FlightTest, public ::testing::WithParamInterface<float> {};

TEST_P(FlightDuration, WithoutAPositiveDurationEndsAfterTheDelayWithoutMoving) {
  UIMoveToTarget& m = Flyer({-50, 10});
  // Replaced after activation but before any frame, so the flight must read the duration later
  // than its start. NaN is neither positive nor at most zero, which means a test for duration <= 0
  // alone would let it through.
  m.animDuration = GetParam();
  RectTransform& rect = *m.GetComponent<RectTransform>();
  Path(rect, 2);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(Path(rect, 1), std::vector<Vector2>{Vector2(-50, 10)});
  EXPECT_EQ(done, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, FlightDuration, ::testing::Values(0.0f, -1.0f, kNaN));

TEST_F(FlightTest, DeactivationStopsTheFlightSilentlyAndTheNextActivationFliesAgain) {
  UIMoveToTarget& m = Flyer({0, 0});
  m.initialDelay = 0;
  RectTransform& rect = *m.GetComponent<RectTransform>();
  Path(rect, 2);
  const Vector2 stopped = rect.AnchoredPosition();
  // Makes sure the flight is really under way; otherwise the unchanged position below would prove
  // nothing.
  ASSERT_GT(stopped.x, 0);
  m.GameObject().SetActive(false);
  Path(rect, 8);
  EXPECT_EQ(rect.AnchoredPosition(), stopped);
  EXPECT_EQ(done, 0);

  m.GameObject().SetActive(true);
  Path(rect, 8);
  EXPECT_EQ(done, 1);
  // The second flight starts from where the first was stopped and still has to end exactly on the
  // target.
  EXPECT_EQ(rect.AnchoredPosition(), Vector2(100, 200));
}

TEST_F(FlightTest, DestroyOnEndReturnsTheElementToItsPoolAndAReuseFliesAgain) {
  auto& pools = scene.CreateGameObject("Pools").AddComponent<PoolsManager>();
  pools.poolsContainer = &pools.Transform();
  GameObject& coin = templates.CreateGameObject("Coin");
  coin.AddComponent<RectTransform>();
  auto& pooled = coin.AddComponent<PooledObject>();
  auto& flyer = coin.AddComponent<UIMoveToTarget>();
  flyer.initialDelay = 0;
  flyer.animDuration = 0.5f;
  flyer.destroyOnEnd = true;

  for (int trip = 1; trip <= 2; ++trip) {
    auto* m = PoolsManager::InstantiatePrefab(&flyer, &canvas.Transform(), {0, 0, 0}, {1, 0, 0, 0}, true);
    ASSERT_NE(m, nullptr);
    // A reused element still sits where its last trip ended, so it is moved back to the start
    // before flying again.
    m->GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
    m->target = &target;  // set by the user after taking it out, as the coins do
    m->onMoveDone.Add([this] { ++done; });
    for (int i = 0; i < 6; ++i) scene.Frame(kDt);
    EXPECT_EQ(done, trip);
    // The pointer stays usable after the flight because the element is deactivated and kept by the
    // pool instead of being deleted.
    EXPECT_FALSE(m->GameObject().ActiveSelf());
    const PoolsManager::Pool* pool = pools.GetPoolFromPrefab(&pooled);
    ASSERT_NE(pool, nullptr);
    // Still 1 after the second trip: a newly created element in place of a reused one would make
    // it 2.
    EXPECT_EQ(pool->freeObjects.Size(), 1u) << "trip " << trip;
    EXPECT_TRUE(pool->usedObjets.empty());
    // The listener would otherwise stay on the reused element, and the second trip would raise
    // done by two, giving 3 instead of 2.
    m->onMoveDone.RemoveAll();
  }
}

}  // namespace
