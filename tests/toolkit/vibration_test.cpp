#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/platform.h"
#include "engine/scene.h"
#include "toolkit/vibration/android_vibration_manager.h"
#include "toolkit/vibration/desktop_java_bridge.h"
#include "toolkit/vibration/ios_taptic_manager.h"
#include "toolkit/vibration/recording_java_bridge.h"
#include "toolkit/vibration/recording_taptic_plugin.h"
#include "toolkit/vibration/vibration_manager.h"

namespace {

using Engine::LogLevel;
using Vorn::Toolkit::AndroidVibrationManager;
using Vorn::Toolkit::DesktopJavaBridge;
using Vorn::Toolkit::ImpactFeedback;
using Vorn::Toolkit::IosTapticManager;
using Vorn::Toolkit::NotificationFeedback;
using Vorn::Toolkit::RecordingJavaBridge;
using Vorn::Toolkit::RecordingTapticPlugin;
using Vorn::Toolkit::VibrationManager;
using Vorn::Toolkit::VibrationType;
using Lines = std::vector<std::string>;

// What the Android manager asks of a bridge the first time it needs the vibrator, in this order.
// Tests strip it from the front of a recording or count its lines to show that it ran once.
const Lines kStartUp = {
    "OpenClass com.tiltcrush.engine.Player",
    "GetStaticObjectField com.tiltcrush.engine.Player.currentActivity",
    "CallObjectMethod currentActivity.getSystemService(\"vibrator\")",
};
// The class reference is opened, read and released again straight away, since the level is kept
// afterwards. It appears only where an operation depends on the API level.
const Lines kReadSdk = {
    "OpenClass android.os.Build$VERSION",
    "GetStaticIntField android.os.Build$VERSION.SDK_INT",
    "DeleteClassRef android.os.Build$VERSION",
};
// Expected on the modern path only. Unlike the version class it has no matching DeleteClassRef in
// the expected lists: it stays open for later effects.
const std::string kOpenEffectClass = "OpenClass android.os.VibrationEffect";
// A SMALL pulse with start-up settings: 25 ms at amplitude 64.
const std::string kSmallOneShot = "CallStaticObjectMethod android.os.VibrationEffect.createOneShot(25L, 64)";

// Joins the parts in the order given, so an expected recording can be put together from the shared
// blocks above plus the lines special to one case.
Lines Concat(std::initializer_list<Lines> parts) {
  Lines out;
  for (const Lines& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A playing scene with the recording bridge installed; game time is set directly so the
// throttle sees exactly the gaps a case names.
class HapticsTest : public testing::Test {
 protected:
  // The scene member already exists when SetUp runs, so the bridge is stored in this test's scene
  // and not in the state used outside scenes.
  void SetUp() override { AndroidVibrationManager::SetBridge(&bridge); }

  // Moves the clock without running a frame, so no frame step adds to the time a test asks for.
  void At(double time) { scene.GetClock().time = time; }

  void VibrateAt(double time, VibrationType type) {
    At(time);
    VibrationManager::Vibrate(type);
  }

  // How many pulses reached the effect factory (the modern path the default API level takes).
  int OneShots() const {
    // The leading dot and the open bracket matter: they match the factory call but not
    // "vibrate(createOneShot)" or "DeleteObjectRef createOneShot", which name the same effect. One
    // performed pulse therefore counts as one.
    int n = 0;
    for (const std::string& call : bridge.Calls())
      if (call.find(".createOneShot(") != std::string::npos) ++n;
    return n;
  }

  // The calls after start-up, which must have come first and exactly once.
  Lines CallsAfterStartUp() const {
    const Lines& calls = bridge.Calls();
    EXPECT_GE(calls.size(), kStartUp.size());
    // EXPECT_GE lets the function go on after a failure, so this return keeps the iterator below
    // from running past the end of a short recording.
    if (calls.size() < kStartUp.size()) return {};
    const auto startUpEnd = calls.begin() + static_cast<std::ptrdiff_t>(kStartUp.size());
    EXPECT_EQ(Lines(calls.begin(), startUpEnd), kStartUp);
    return Lines(startUpEnd, calls.end());
  }

  RecordingJavaBridge bridge;  // outlives the scene that points at it
  Engine::Scene scene;
  Engine::LogCapture capture;
};

// --- Throttle ------------------------------------------------------------------------------

struct PairCase {
  const char* name;
  VibrationType first;
  // Seconds of game time between the two requests; the first is made at 0, so this is also the
  // clock time of the second.
  double gap;
  VibrationType second;
  std::string ignoredLine;  // empty: the second request is performed
};

// GoogleTest finds this overload by argument type and prints the case's name in a failure, instead
// of the raw bytes of the struct.
void PrintTo(const PairCase& c, std::ostream* os) {
  *os << c.name;
}

class VibrationThrottleTest : public HapticsTest, public testing::WithParamInterface<PairCase> {};

TEST_P(VibrationThrottleTest, SecondRequestFollowsStrengthAndDelay) {
  const PairCase& c = GetParam();
  VibrateAt(0.0, c.first);
  VibrateAt(c.gap, c.second);

  // A performed request must show in three places: a second pulse, the throttle's stored type and
  // time, and the log. The stored time is a float while the gap is a double, hence the tolerant
  // comparison.
  if (c.ignoredLine.empty()) {
    EXPECT_EQ(OneShots(), 2);
    EXPECT_EQ(VibrationManager::lastVibrationType(), c.second);
    EXPECT_FLOAT_EQ(VibrationManager::lastVibrationFrameTime(), static_cast<float>(c.gap));
    // When both requests have the same type they write the same line, so it is counted twice;
    // otherwise the second type's line appears once.
    EXPECT_EQ(capture.Count(LogLevel::Info, "Vibrate " + VibrationTypeName(c.second)),
              c.first == c.second ? 2 : 1);
  } else {
    // A dropped request must leave no trace but its log line: the stored type and time still
    // describe the first request.
    EXPECT_EQ(OneShots(), 1);
    EXPECT_EQ(capture.Texts(LogLevel::Info), (Lines{"Vibrate " + VibrationTypeName(c.first), c.ignoredLine}));
    EXPECT_EQ(VibrationManager::lastVibrationType(), c.first);
    EXPECT_EQ(VibrationManager::lastVibrationFrameTime(), 0.0f);
  }
}

// The second request passes if it is stronger than the last performed one or if the gap has
// reached MinDelay, 0.1 at start-up. SMALL then BIG passes at gap 0 on strength alone; BIG then
// SMALL is dropped at 0.05 and passes at 0.25. Equal strength counts as not stronger, so MEDIUM
// after MEDIUM at 0 is dropped. The trailing space in the ignored lines is part of the text
// compared.
INSTANTIATE_TEST_SUITE_P(
    Pairs, VibrationThrottleTest,
    testing::Values(
        PairCase{"SmallThenSmallSoon", VibrationType::SMALL, 0.05, VibrationType::SMALL,
                 "Vibration ignored (lower or equal type SMALL / SMALL and delay not done 0.05) "},
        PairCase{"SmallThenBigAtOnce", VibrationType::SMALL, 0.0, VibrationType::BIG, ""},
        PairCase{"SmallThenMediumAtOnce", VibrationType::SMALL, 0.0, VibrationType::MEDIUM, ""},
        PairCase{"MediumThenMediumAtOnce", VibrationType::MEDIUM, 0.0, VibrationType::MEDIUM,
                 "Vibration ignored (lower or equal type MEDIUM / MEDIUM and delay not done 0) "},
        PairCase{"BigThenSmallSoon", VibrationType::BIG, 0.05, VibrationType::SMALL,
                 "Vibration ignored (lower or equal type SMALL / BIG and delay not done 0.05) "},
        PairCase{"BigThenMediumSoon", VibrationType::BIG, 0.05, VibrationType::MEDIUM,
                 "Vibration ignored (lower or equal type MEDIUM / BIG and delay not done 0.05) "},
        PairCase{"BigThenBigSoon", VibrationType::BIG, 0.05, VibrationType::BIG,
                 "Vibration ignored (lower or equal type BIG / BIG and delay not done 0.05) "},
        // Exactly MinDelay: 0.1 - 0 is 0.1f with no rounding, so this is the true boundary.
        PairCase{"SmallThenSmallAtTheWindow", VibrationType::SMALL, 0.1, VibrationType::SMALL, ""},
        PairCase{"BigThenSmallLater", VibrationType::BIG, 0.25, VibrationType::SMALL, ""}),
    [](const testing::TestParamInfo<PairCase>& test) { return std::string(test.param.name); });

TEST_F(HapticsTest, FirstRequestOfASceneIsPerformed) {
  // The stored type starts as SMALL, so a first SMALL cannot win by strength. The stored time of
  // -1 lets it through: at time 0 the gap is 1 second, well over 0.1.
  EXPECT_EQ(VibrationManager::lastVibrationFrameTime(), -1.0f);
  VibrateAt(0.0, VibrationType::SMALL);
  EXPECT_EQ(OneShots(), 1);
  EXPECT_EQ(capture.Texts(LogLevel::Info), Lines{"Vibrate SMALL"});
}

// A browser's vibrator (the platform's own) buzzes for each pulse let through, for the type's
// length; a pulse the throttle drops reaches it no more than the phone's.
TEST_F(HapticsTest, ThePlatformsVibratorGetsEachPulseLetThroughForItsLength) {
  std::vector<int64_t> pulses;
  // The lambda holds a reference to the local vector, so the vibrator has to be taken out again
  // before the test ends; it is set on the platform, not on the scene.
  Engine::Platform::SetVibrator([&pulses](int64_t ms) {
    pulses.push_back(ms);
    return true;
  });
  VibrateAt(0.0, VibrationType::SMALL);
  VibrateAt(0.05, VibrationType::SMALL);
  VibrateAt(0.06, VibrationType::BIG);
  VibrateAt(1.0, VibrationType::MEDIUM);
  Engine::Platform::SetVibrator(nullptr);
  // SMALL at 0 gives 25, the SMALL at 0.05 is dropped, BIG at 0.06 passes as the stronger type
  // with 300, and MEDIUM at 1.0 comes 0.94 after the BIG and gives 100.
  EXPECT_EQ(pulses, (std::vector<int64_t>{25, 300, 100}));
  // The same three pulses also reach the bridge: a vibrator that returns true does not replace the
  // Android calls.
  EXPECT_EQ(OneShots(), 3);
}

TEST_F(HapticsTest, DroppedRequestLeavesTheWindowWhereItWas) {
  VibrateAt(0.0, VibrationType::SMALL);
  VibrateAt(0.05, VibrationType::SMALL);  // dropped; must not restart the window
  // Measured from the performed pulse at 0 the gap is 0.1 and the request passes. Had the dropped
  // one restarted the window, the gap would be 0.05 and only one pulse would be counted.
  VibrateAt(0.1, VibrationType::SMALL);
  EXPECT_EQ(OneShots(), 2);
}

TEST_F(HapticsTest, DroppedWeakerRequestKeepsTheStrongerType) {
  VibrateAt(0.0, VibrationType::BIG);
  VibrateAt(0.05, VibrationType::SMALL);   // dropped; BIG is still the one to beat
  // If the dropped SMALL had been stored as the last type, this MEDIUM would outrank it and pass.
  // The 0.06 in the log line also shows that the gap still runs from the BIG at 0.
  VibrateAt(0.06, VibrationType::MEDIUM);  // so this is dropped too
  EXPECT_EQ(OneShots(), 1);
  EXPECT_TRUE(capture.Has(LogLevel::Info,
                          "Vibration ignored (lower or equal type MEDIUM / BIG and delay not done 0.06) "));
}

TEST_F(HapticsTest, TwentyCrushesInOneFrameMakeOnePulse) {
  scene.Frame(1.0f / 60.0f);
  // The clock stands still inside the loop. The first request passes because nothing has been
  // performed yet; the other 19 find a gap of 0 and an equal type, which gives one pulse and 19
  // ignored lines.
  for (int i = 0; i < 20; ++i) VibrationManager::Vibrate(VibrationType::SMALL);
  EXPECT_EQ(bridge.Count(kSmallOneShot), 1);
  EXPECT_EQ(OneShots(), 1);
  EXPECT_EQ(capture.Count(LogLevel::Info,
                          "Vibration ignored (lower or equal type SMALL / SMALL and delay not "
                          "done 0) "),
            19);
}

TEST_F(HapticsTest, MinDelayWidensTheWindow) {
  // The request at 0.3 tells the settings apart: it would pass with the start-up delay of 0.1 but
  // is dropped with 0.5. The one at 0.5 sits on the boundary and passes, so two pulses remain.
  VibrationManager::SetMinDelay(0.5f);
  VibrateAt(0.0, VibrationType::SMALL);
  VibrateAt(0.3, VibrationType::SMALL);
  VibrateAt(0.5, VibrationType::SMALL);
  EXPECT_EQ(OneShots(), 2);
}

// --- Pulse per type ------------------------------------------------------------------------

struct PulseCase {
  VibrationType type;
  std::string oneShot;
  std::string logLine;
};

// The log line differs from case to case, so it serves as the case's label in failure messages.
void PrintTo(const PulseCase& c, std::ostream* os) {
  *os << c.logLine;
}

class VibrationPulseTest : public HapticsTest, public testing::WithParamInterface<PulseCase> {};

TEST_P(VibrationPulseTest, EachTypeHasItsLengthAndAmplitude) {
  // The first request of a scene gets past the throttle whatever its type, so one call is enough
  // to see the pulse.
  VibrateAt(0.0, GetParam().type);
  EXPECT_EQ(bridge.Count(GetParam().oneShot), 1);
  EXPECT_EQ(capture.Texts(LogLevel::Info), Lines{GetParam().logLine});
}

// The last case uses a value that is none of the three types. It is neither refused nor mapped to
// a neighbour: it yields a pulse of length 0 with amplitude -1 and is logged by its number.
INSTANTIATE_TEST_SUITE_P(
    Types, VibrationPulseTest,
    testing::Values(PulseCase{VibrationType::SMALL, kSmallOneShot, "Vibrate SMALL"},
                    PulseCase{VibrationType::MEDIUM,
                              "CallStaticObjectMethod android.os.VibrationEffect.createOneShot(100L, 128)",
                              "Vibrate MEDIUM"},
                    // -1 goes through as is: it is Android's DEFAULT_AMPLITUDE, no field read needed.
                    PulseCase{VibrationType::BIG,
                              "CallStaticObjectMethod android.os.VibrationEffect.createOneShot(300L, -1)",
                              "Vibrate BIG"},
                    PulseCase{static_cast<VibrationType>(7),
                              "CallStaticObjectMethod android.os.VibrationEffect.createOneShot(0L, -1)",
                              "Vibrate 7"}));

TEST_F(HapticsTest, TunedLengthAndAmplitudeAreUsed) {
  // 70 and 200 both differ from the start-up values 100 and 128, so the call below can only match
  // if both settings are read when the pulse is made.
  VibrationManager::SetAndroidMediumLen(70);
  VibrationManager::SetAndroidMediumAmplitude(200);
  VibrateAt(0.0, VibrationType::MEDIUM);
  EXPECT_EQ(bridge.Count("CallStaticObjectMethod android.os.VibrationEffect.createOneShot(70L, "
                         "200)"),
            1);
}

// --- Switches ------------------------------------------------------------------------------

TEST_F(HapticsTest, DisabledReachesNothingAndLeavesTheThrottleAlone) {
  VibrationManager::SetEnabled(false);
  VibrateAt(0.0, VibrationType::BIG);
  VibrateAt(0.02, VibrationType::SMALL);
  EXPECT_TRUE(bridge.Calls().empty());  // not even the lazy start-up
  EXPECT_EQ(capture.Texts(LogLevel::Info), (Lines{"Vibration disabled", "Vibration disabled"}));
  // Both values are still those of a new scene, so neither refused request was recorded by the
  // throttle.
  EXPECT_EQ(VibrationManager::lastVibrationFrameTime(), -1.0f);
  EXPECT_EQ(VibrationManager::lastVibrationType(), VibrationType::SMALL);

  VibrationManager::SetEnabled(true);
  VibrateAt(0.05, VibrationType::SMALL);  // a throttle moved by the BIG would drop this
  EXPECT_EQ(OneShots(), 1);
}

// Runs through the three outcomes in turn: performed, dropped at a gap of 0.01, and refused while
// disabled. None may log, yet the first still has to vibrate, as the log switch affects only the
// text.
TEST_F(HapticsTest, LogDisabledSilencesEveryDecision) {
  VibrationManager::SetLogEnabled(false);
  VibrateAt(0.0, VibrationType::SMALL);
  VibrateAt(0.01, VibrationType::SMALL);
  VibrationManager::SetEnabled(false);
  VibrateAt(0.5, VibrationType::SMALL);
  EXPECT_TRUE(capture.Entries().empty());
  EXPECT_EQ(OneShots(), 1);
}

// --- Android API levels --------------------------------------------------------------------

constexpr std::array<int64_t, 3> kTimings{0, 25, 50};
// Pairs with the timings by index: 0 ms at 0, 25 ms at 255, 50 ms at 0. Both arrays need the same
// length for that.
constexpr std::array<int32_t, 3> kAmplitudes{0, 255, 0};

struct ApiCase {
  const char* name;
  int32_t sdkInt;
  // Stored as a function because it has to run inside the test, after the bridge and its answers
  // are in place. Results of the query operations are ignored here; only the calls they cause
  // count.
  std::function<void()> operation;
  Lines callsAfterStartUp;
};

void PrintTo(const ApiCase& c, std::ostream* os) {
  *os << c.name;
}

class AndroidApiLevelTest : public HapticsTest, public testing::WithParamInterface<ApiCase> {};

TEST_P(AndroidApiLevelTest, PicksModernOrLegacyCalls) {
  // Must be set before the operation: the level is read on first need and then kept.
  bridge.answers.sdkInt = GetParam().sdkInt;
  bridge.answers.defaultAmplitude = 255;  // not -1, so a hard-coded default would show
  GetParam().operation();
  // Whole lists are compared, so an extra call, a missing release or a changed order fails as well
  // as a wrong argument.
  EXPECT_EQ(CallsAfterStartUp(), GetParam().callsAfterStartUp);
}

// Most operations are run on both sides of the boundary, since VibrationEffect exists from API
// level 26 on. Level 25 hands plain lengths or timings to the vibrator and loses amplitudes; level
// 26 builds an effect, plays it and releases it. DEFAULT_AMPLITUDE is read only when the caller
// gives none: SMALL passes 64 and skips the read, CreateOneShot(40) performs it and gets 255.
// HasVibrator and Cancel work the same on either side, so their lists hold no level read.
INSTANTIATE_TEST_SUITE_P(
    Calls, AndroidApiLevelTest,
    testing::Values(
        ApiCase{"SmallOn25", 25, [] { VibrationManager::Vibrate(VibrationType::SMALL); },
                Concat({kReadSdk, {"CallVoidMethod vibrator.vibrate(25L)"}})},
        ApiCase{"SmallOn26", 26, [] { VibrationManager::Vibrate(VibrationType::SMALL); },
                Concat({kReadSdk,
                        {kOpenEffectClass, kSmallOneShot, "CallVoidMethod vibrator.vibrate(createOneShot)",
                         "DeleteObjectRef createOneShot"}})},
        ApiCase{"DefaultAmplitudeOneShotOn25", 25, [] { AndroidVibrationManager::CreateOneShot(40); },
                Concat({kReadSdk, {"CallVoidMethod vibrator.vibrate(40L)"}})},
        ApiCase{
            "DefaultAmplitudeOneShotOn26", 26, [] { AndroidVibrationManager::CreateOneShot(40); },
            Concat({kReadSdk,
                    {kOpenEffectClass, "GetStaticIntField android.os.VibrationEffect.DEFAULT_AMPLITUDE",
                     "CallStaticObjectMethod android.os.VibrationEffect.createOneShot(40L, "
                     "255)",
                     "CallVoidMethod vibrator.vibrate(createOneShot)", "DeleteObjectRef createOneShot"}})},
        ApiCase{"WaveformOn25", 25, [] { AndroidVibrationManager::CreateWaveform(kTimings, -1); },
                Concat({kReadSdk, {"CallVoidMethod vibrator.vibrate(long[]{0, 25, 50}, -1)"}})},
        ApiCase{
            "WaveformOn26", 26, [] { AndroidVibrationManager::CreateWaveform(kTimings, -1); },
            Concat({kReadSdk,
                    {kOpenEffectClass,
                     "CallStaticObjectMethod android.os.VibrationEffect.createWaveform("
                     "long[]{0, 25, 50}, -1)",
                     "CallVoidMethod vibrator.vibrate(createWaveform)", "DeleteObjectRef createWaveform"}})},
        ApiCase{"WaveformWithAmplitudesOn25", 25,
                [] { AndroidVibrationManager::CreateWaveform(kTimings, kAmplitudes, 0); },
                Concat({kReadSdk, {"CallVoidMethod vibrator.vibrate(long[]{0, 25, 50}, 0)"}})},
        ApiCase{
            "WaveformWithAmplitudesOn26", 26,
            [] { AndroidVibrationManager::CreateWaveform(kTimings, kAmplitudes, 0); },
            Concat({kReadSdk,
                    {kOpenEffectClass,
                     "CallStaticObjectMethod android.os.VibrationEffect.createWaveform("
                     "long[]{0, 25, 50}, int[]{0, 255, 0}, 0)",
                     "CallVoidMethod vibrator.vibrate(createWaveform)", "DeleteObjectRef createWaveform"}})},
        ApiCase{"AmplitudeControlOn25", 25, [] { AndroidVibrationManager::HasAmplituideControl(); },
                kReadSdk},
        ApiCase{"AmplitudeControlOn26", 26, [] { AndroidVibrationManager::HasAmplituideControl(); },
                Concat({kReadSdk, {"CallBooleanMethod vibrator.hasAmplitudeControl()"}})},
        ApiCase{"HasVibratorNeedsNoApiLevel",
                25,
                [] { AndroidVibrationManager::HasVibrator(); },
                {"CallBooleanMethod vibrator.hasVibrator()"}},
        ApiCase{
            "Cancel", 26, [] { AndroidVibrationManager::Cancel(); }, {"CallVoidMethod vibrator.cancel()"}}),
    [](const testing::TestParamInfo<ApiCase>& test) { return std::string(test.param.name); });

struct AmplitudeControlCase {
  int32_t sdkInt;
  // What the bridge would answer if asked; the expected result can differ from it.
  bool deviceAnswer;
  bool expected;
};

void PrintTo(const AmplitudeControlCase& c, std::ostream* os) {
  *os << "API " << c.sdkInt << ", device says " << c.deviceAnswer;
}

// Checks the returned value, where the API level cases above check only which calls are made.
class AndroidAmplitudeControlTest : public HapticsTest,
                                    public testing::WithParamInterface<AmplitudeControlCase> {};

TEST_P(AndroidAmplitudeControlTest, LegacyDevicesHaveNone) {
  bridge.answers.sdkInt = GetParam().sdkInt;
  bridge.answers.hasAmplitudeControl = GetParam().deviceAnswer;
  EXPECT_EQ(AndroidVibrationManager::HasAmplituideControl(), GetParam().expected);
}

// The first case is the telling one: the device would say yes, but on 25 the result is false,
// because the level decides before the device is asked. On 26 the device's answer is passed on.
INSTANTIATE_TEST_SUITE_P(Answers, AndroidAmplitudeControlTest,
                         testing::Values(AmplitudeControlCase{25, true, false},
                                         AmplitudeControlCase{26, true, true},
                                         AmplitudeControlCase{26, false, false}));

TEST_F(HapticsTest, UnreadableApiLevelTakesTheLegacyCalls) {
  // With the class missing, the open is tried and nothing follows it, neither a field read nor a
  // release. The level then counts as 0, which is below 26 and so leads to the legacy call.
  bridge.answers.missingClasses.insert("android.os.Build$VERSION");
  VibrateAt(0.0, VibrationType::SMALL);
  EXPECT_EQ(CallsAfterStartUp(),
            (Lines{"OpenClass android.os.Build$VERSION", "CallVoidMethod vibrator.vibrate(25L)"}));
  EXPECT_EQ(AndroidVibrationManager::getSDKInt(), 0);
}

TEST_F(HapticsTest, DeviceFactsAreReadOnce) {
  // The first half uses each fact at least once, and the one-shot without amplitude twice, so a
  // value that was not kept would already be read again here. The second half then changes the
  // answers to catch later reads.
  bridge.answers.sdkInt = 30;
  VibrateAt(0.0, VibrationType::SMALL);
  VibrateAt(1.0, VibrationType::SMALL);
  AndroidVibrationManager::CreateOneShot(10);
  AndroidVibrationManager::CreateOneShot(10);
  EXPECT_TRUE(AndroidVibrationManager::HasVibrator());
  EXPECT_TRUE(AndroidVibrationManager::HasAmplituideControl());

  // The device now says otherwise: cached answers must not change.
  bridge.answers.sdkInt = 25;
  bridge.answers.hasVibrator = false;
  bridge.answers.hasAmplitudeControl = false;
  EXPECT_EQ(AndroidVibrationManager::getSDKInt(), 30);
  EXPECT_TRUE(AndroidVibrationManager::HasVibrator());
  EXPECT_TRUE(AndroidVibrationManager::HasAmplituideControl());
  // Made after the device's level dropped to 25: only a kept level of 30 makes this a modern
  // pulse.
  VibrateAt(2.0, VibrationType::SMALL);

  for (const std::string& once : Concat({kStartUp,
                                         kReadSdk,
                                         {kOpenEffectClass,
                                          "GetStaticIntField android.os.VibrationEffect."
                                          "DEFAULT_AMPLITUDE",
                                          "CallBooleanMethod vibrator.hasVibrator()",
                                          "CallBooleanMethod vibrator.hasAmplitudeControl()"}})) {
    EXPECT_EQ(bridge.Count(once), 1) << once;
  }
  // The SMALL pulses at 0, 1 and 2 each build their own effect; what is kept is the class and the
  // facts, not the effect.
  EXPECT_EQ(bridge.Count(kSmallOneShot), 3);
  EXPECT_EQ(bridge.Count("CallVoidMethod vibrator.vibrate(25L)"), 0);
}

TEST_F(HapticsTest, EachEffectIsReleasedAfterUse) {
  VibrateAt(0.0, VibrationType::SMALL);
  VibrateAt(1.0, VibrationType::SMALL);
  EXPECT_EQ(bridge.Count("DeleteObjectRef createOneShot"), 1);
  // The recording bridge tells a second object of the same name apart as "#2", so these two counts
  // show that each pulse released its own effect, rather than one effect being released twice.
  EXPECT_EQ(bridge.Count("DeleteObjectRef createOneShot#2"), 1);
  EXPECT_EQ(bridge.Count("CallVoidMethod vibrator.vibrate(<stale>)"), 0);
}

// --- Class-wide state per scene ------------------------------------------------------------

TEST(HapticsSceneStateTest, NewSceneStartsFromStartUpValues) {
  // Declared before the scenes, so the bridges and the plugin outlive both scenes that hold
  // pointers to them.
  RecordingJavaBridge first;
  RecordingJavaBridge second;
  RecordingTapticPlugin taptic;
  {
    Engine::Scene scene;
    AndroidVibrationManager::SetBridge(&first);
    IosTapticManager::SetPlugin(&taptic);
    scene.GetClock().time = 0.5;
    // Comes before SetEnabled(false), as a disabled request would neither reach the bridge nor
    // move the throttle, and there would be no state to carry over. The settings that follow all
    // differ from their start-up values, so one that leaks into the next scene shows.
    VibrationManager::Vibrate(VibrationType::BIG);
    VibrationManager::SetEnabled(false);
    VibrationManager::SetMinDelay(3);
    VibrationManager::SetAndroidSmallLen(1);
    VibrationManager::SetAndroidSmallAmplitude(2);
    VibrationManager::SetAndroidMediumLen(3);
    VibrationManager::SetAndroidMediumAmplitude(4);
    VibrationManager::SetAndroidBigLen(5);
    VibrationManager::SetAndroidBigAmplitude(6);
    VibrationManager::SetLogEnabled(false);
  }
  // Taken after the first scene is gone and compared at the end, to show that the second scene's
  // pulse does not reach the old bridge.
  const std::size_t firstCalls = first.Calls().size();

  Engine::Scene scene;
  EXPECT_TRUE(VibrationManager::Enabled());
  EXPECT_FLOAT_EQ(VibrationManager::MinDelay(), 0.1f);
  EXPECT_EQ(VibrationManager::AndroidSmallLen(), 25);
  EXPECT_EQ(VibrationManager::AndroidSmallAmplitude(), 64);
  EXPECT_EQ(VibrationManager::AndroidMediumLen(), 100);
  EXPECT_EQ(VibrationManager::AndroidMediumAmplitude(), 128);
  EXPECT_EQ(VibrationManager::AndroidBigLen(), 300);
  EXPECT_EQ(VibrationManager::AndroidBigAmplitude(), -1);
  EXPECT_TRUE(VibrationManager::LogEnabled());
  EXPECT_EQ(VibrationManager::lastVibrationFrameTime(), -1.0f);
  EXPECT_EQ(VibrationManager::lastVibrationType(), VibrationType::SMALL);
  // The pointer form of dynamic_cast gives null for another type, so this fails cleanly if the
  // recording bridge is still installed.
  EXPECT_NE(dynamic_cast<DesktopJavaBridge*>(&AndroidVibrationManager::Bridge()), nullptr);
  EXPECT_FALSE(IosTapticManager::IsSupport());
  EXPECT_TRUE(taptic.Calls().empty());

  // A BIG at 0.5 left behind would drop this SMALL at 0; and the device is met afresh.
  AndroidVibrationManager::SetBridge(&second);
  VibrationManager::Vibrate(VibrationType::SMALL);
  EXPECT_EQ(Lines(second.Calls().begin(), second.Calls().begin() + 3), kStartUp);
  EXPECT_EQ(second.Count(kSmallOneShot), 1);
  EXPECT_EQ(first.Calls().size(), firstCalls);
}

TEST(HapticsSceneStateTest, NewBridgeMeetsTheDeviceAgain) {
  RecordingJavaBridge legacy;
  RecordingJavaBridge modern;
  legacy.answers.sdkInt = 25;
  Engine::Scene scene;
  AndroidVibrationManager::SetBridge(&legacy);
  AndroidVibrationManager::CreateOneShot(10, 20);
  // Same scene, new bridge: start-up and the level read have to happen again. If the level 25 of
  // the first bridge were kept, the second one-shot would come out as the legacy vibrate(10L)
  // instead of an effect with amplitude 20.
  AndroidVibrationManager::SetBridge(&modern);
  AndroidVibrationManager::CreateOneShot(10, 20);
  EXPECT_EQ(legacy.Count("CallVoidMethod vibrator.vibrate(10L)"), 1);
  EXPECT_EQ(modern.Count(kStartUp[0]), 1);
  EXPECT_EQ(modern.Count(kReadSdk[1]), 1);
  EXPECT_EQ(modern.Count("CallStaticObjectMethod android.os.VibrationEffect.createOneShot(10L, 20)"), 1);
}

TEST(HapticsSceneStateTest, OutsideAnySceneOneSharedStateIsUsed) {
  // With a scene current, the setter below would change that scene's state and the test would
  // prove nothing.
  ASSERT_EQ(Engine::Scene::Current(), nullptr);
  // The state used outside scenes lasts beyond this test, so the delay is put back by a
  // destructor, which also runs if the test is left early. It is destroyed after the inner scene
  // has ended and therefore writes to the shared state.
  struct Restore {
    ~Restore() { VibrationManager::SetMinDelay(0.1f); }
  } restore;
  VibrationManager::SetMinDelay(2.0f);
  {
    Engine::Scene scene;
    // The scene starts from 0.1 and not from the shared 2.0, and its end does not write back, as
    // the check after the block shows.
    EXPECT_FLOAT_EQ(VibrationManager::MinDelay(), 0.1f);
  }
  EXPECT_FLOAT_EQ(VibrationManager::MinDelay(), 2.0f);
}

// --- Desktop backends ----------------------------------------------------------------------

TEST(DesktopHapticsTest, EachVibrationIsOneLogLine) {
  Engine::Scene scene;
  Engine::LogCapture capture;
  VibrationManager::Vibrate(VibrationType::SMALL);
  scene.GetClock().time = 1.0;
  VibrationManager::Vibrate(VibrationType::BIG);
  // No bridge is installed, so the scene's default one answers. The device line comes before the
  // "Vibrate" line because the manager logs after the pulse is made, and amplitude -1 is put into
  // words instead of being printed as a number.
  EXPECT_EQ(capture.Texts(LogLevel::Info),
            (Lines{"Haptics (desktop): one-shot 25 ms at amplitude 64", "Vibrate SMALL",
                   "Haptics (desktop): one-shot 300 ms at the device's default amplitude", "Vibrate BIG"}));
}

struct DesktopCase {
  const char* name;
  std::function<void()> operation;
  std::string line;
};

void PrintTo(const DesktopCase& c, std::ostream* os) {
  *os << c.name;
}

class DesktopHapticsLineTest : public testing::TestWithParam<DesktopCase> {};

// The operation must produce one line and no more, so start-up calls and level reads have to stay
// silent on the desktop bridge.
TEST_P(DesktopHapticsLineTest, SaysWhatAPhoneWouldDo) {
  Engine::Scene scene;
  Engine::LogCapture capture;
  GetParam().operation();
  EXPECT_EQ(capture.Texts(LogLevel::Info), Lines{GetParam().line});
}

// CreateWaveform gives a "waveform" line and not a "legacy pattern" one, so the desktop bridge
// takes the modern path. The legacy wording is reached by calling OldVibrate directly.
INSTANTIATE_TEST_SUITE_P(
    Operations, DesktopHapticsLineTest,
    testing::Values(DesktopCase{"Waveform", [] { AndroidVibrationManager::CreateWaveform(kTimings, 2); },
                                "Haptics (desktop): waveform [0, 25, 50] ms, repeat 2"},
                    DesktopCase{"WaveformWithAmplitudes",
                                [] { AndroidVibrationManager::CreateWaveform(kTimings, kAmplitudes, -1); },
                                "Haptics (desktop): waveform [0, 25, 50] ms at amplitudes [0, 255, 0], "
                                "repeat -1"},
                    DesktopCase{"LegacyOneShot", [] { AndroidVibrationManager::OldVibrate(30); },
                                "Haptics (desktop): legacy vibrate 30 ms"},
                    DesktopCase{"LegacyPattern", [] { AndroidVibrationManager::OldVibrate(kTimings, -1); },
                                "Haptics (desktop): legacy pattern [0, 25, 50] ms, repeat -1"},
                    DesktopCase{"Cancel", [] { AndroidVibrationManager::Cancel(); },
                                "Haptics (desktop): cancel"},
                    DesktopCase{"TapticImpact", [] { IosTapticManager::Impact(ImpactFeedback::Heavy); },
                                "Haptics (desktop): taptic impact 2"},
                    DesktopCase{"TapticSelection", [] { IosTapticManager::Selection(); },
                                "Haptics (desktop): taptic selection"}),
    [](const testing::TestParamInfo<DesktopCase>& test) { return std::string(test.param.name); });

// --- iOS façade ----------------------------------------------------------------------------

TEST(IosTapticManagerTest, PassesTheFeedbackValuesToThePlugin) {
  Engine::Scene scene;
  RecordingTapticPlugin plugin;
  // Set to true so that the support answer can be seen to come from the plugin; a scene without
  // one reports false.
  plugin.isSupport = true;
  IosTapticManager::SetPlugin(&plugin);
  IosTapticManager::Notification(NotificationFeedback::Success);
  IosTapticManager::Notification(NotificationFeedback::Warning);
  IosTapticManager::Notification(NotificationFeedback::Error);
  IosTapticManager::Impact(ImpactFeedback::Light);
  IosTapticManager::Impact(ImpactFeedback::Medium);
  IosTapticManager::Impact(ImpactFeedback::Heavy);
  IosTapticManager::Selection();
  // Asked before the recording is compared, because the query is itself a plugin call and is
  // expected as the last entry.
  EXPECT_TRUE(IosTapticManager::IsSupport());
  // The numbers are the enum values handed to the plugin, so reordering either enum would change
  // which feedback is played and fail here.
  EXPECT_EQ(plugin.Calls(), (Lines{"_tapticNotification(0)", "_tapticNotification(1)",
                                   "_tapticNotification(2)", "_tapticImpact(0)", "_tapticImpact(1)",
                                   "_tapticImpact(2)", "_tapticSelection()", "_tapticIsSupport()"}));
}

TEST(IosTapticManagerTest, AndroidFacadeAlwaysClaimsSupportWithoutAsking) {
  Engine::Scene scene;
  RecordingJavaBridge bridge;
  AndroidVibrationManager::SetBridge(&bridge);
  EXPECT_TRUE(AndroidVibrationManager::IsSupport());
  // Not even the start-up calls are made: the answer is fixed and does not depend on the device.
  EXPECT_TRUE(bridge.Calls().empty());
  // The bridge is declared after the scene and so is destroyed first; the scene should not be left
  // pointing at it.
  AndroidVibrationManager::SetBridge(nullptr);
}

}  // namespace
