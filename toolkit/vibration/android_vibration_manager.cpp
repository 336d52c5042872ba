/*
 * Sends vibration requests to Android's vibrator through whichever Java bridge is in use. Each
 * operation goes through StartedDevice, which finds the vibrator on first use and then hands back
 * the same record of handles and cached facts. The API level then picks the route: an effect
 * object built by a Java factory, or a direct legacy call. The bridge and the device record sit in
 * one scene-bound state, so they are replaced together.
 */
#include "toolkit/vibration/android_vibration_manager.h"

#include <array>
#include <optional>

#include "toolkit/vibration/desktop_java_bridge.h"
#include "toolkit/vibration/scene_statics.h"

namespace Vorn::Toolkit {
namespace {

// What start-up found and what the device told us; dropped whole when the bridge changes.
struct Device {
  bool started = false;
  JavaClass playerClass;
  JavaObject currentActivity;
  JavaObject vibrator;
  JavaClass vibrationEffectClass;
  // An empty optional means not asked yet, which keeps a cached 0 or false distinct from a missing
  // answer.
  std::optional<int32_t> defaultAmplitude;
  std::optional<bool> _hasVibrator;
  std::optional<bool> _hasAmplitudeControl;
  std::optional<int32_t> _sdkInt;
};

struct AndroidVibrationState {
  DesktopJavaBridge desktop;
  AndroidJavaBridge* installed = nullptr;
  Device device;
};

// Looked up on each call because the state belongs to the current scene; a reference kept across a
// scene change would not follow it.
AndroidVibrationState& State() {
  return vibration_internal::SceneStaticsOrDefault<AndroidVibrationState>();
}

AndroidJavaBridge& BridgeOf(AndroidVibrationState& state) {
  return state.installed ? *state.installed : state.desktop;
}

Device& StartedDevice() {
  AndroidVibrationState& state = State();
  Device& d = state.device;
  if (d.started) return d;
  // Set before the lookups, so a device without an activity or vibrator is searched once and not
  // again on every call. The handles then stay null, which the bridge contract turns into calls
  // that do nothing.
  d.started = true;
  AndroidJavaBridge& bridge = BridgeOf(state);
  d.playerClass = bridge.OpenClass(AndroidVibrationManager::kPlayerClass);
  if (d.playerClass) d.currentActivity = bridge.GetStaticObjectField(d.playerClass, "currentActivity");
  if (d.currentActivity) {
    const std::array<JavaValue, 1> service{std::string_view("vibrator")};
    d.vibrator = bridge.CallObjectMethod(d.currentActivity, "getSystemService", service);
  }
  d.defaultAmplitude.reset();
  d._hasVibrator.reset();
  d._hasAmplitudeControl.reset();
  d._sdkInt.reset();
  return d;
}

bool Modern() {
  return AndroidVibrationManager::getSDKInt() >= AndroidVibrationManager::kFirstVibrationEffectSdk;
}

}  // namespace

int32_t AndroidVibrationManager::getSDKInt() {
  Device& d = StartedDevice();
  if (!d._sdkInt) {
    AndroidJavaBridge& bridge = Bridge();
    const JavaClass version = bridge.OpenClass(kVersionClass);
    if (version) {
      d._sdkInt = bridge.GetStaticIntField(version, "SDK_INT");
      // Only the number is kept, so the class reference can go at once.
      bridge.DeleteClassRef(version);
    } else {
      d._sdkInt = 0;
    }
  }
  return *d._sdkInt;
}

JavaClass AndroidVibrationManager::GetVibrationEffectClass() {
  Device& d = StartedDevice();
  // A null handle doubles as the mark for not opened, so a failed open is tried again on the next
  // call.
  if (!d.vibrationEffectClass) d.vibrationEffectClass = Bridge().OpenClass(kVibrationEffectClass);
  return d.vibrationEffectClass;
}

int32_t AndroidVibrationManager::GetDefaultAmplitude() {
  Device& d = StartedDevice();
  if (!d.defaultAmplitude) {
    // If the effect class is missing, the bridge answers 0 for the null class, and that 0 is
    // cached.
    d.defaultAmplitude = Bridge().GetStaticIntField(GetVibrationEffectClass(), "DEFAULT_AMPLITUDE");
  }
  return *d.defaultAmplitude;
}

void AndroidVibrationManager::CreateOneShot(int64_t milliseconds, int32_t amplitude) {
  if (!Modern()) {
    OldVibrate(milliseconds);
    return;
  }
  // The argument types choose the JavaValue alternative: int64_t travels as a Java long and
  // int32_t as an int, matching createOneShot(long, int). Changing either type changes the call
  // the bridge sees.
  const std::array<JavaValue, 2> args{milliseconds, amplitude};
  CreateVibrationEffect("createOneShot", args);
}

void AndroidVibrationManager::CreateOneShot(int64_t milliseconds) {
  if (!Modern()) {
    OldVibrate(milliseconds);
    return;
  }
  // Reads the default only on the modern path, since the effect class that holds it does not exist
  // below level 26.
  CreateOneShot(milliseconds, GetDefaultAmplitude());
}

void AndroidVibrationManager::CreateWaveform(std::span<const int64_t> timings, int32_t repeat) {
  if (!Modern()) {
    OldVibrate(timings, repeat);
    return;
  }
  const std::array<JavaValue, 2> args{timings, repeat};
  CreateVibrationEffect("createWaveform", args);
}

void AndroidVibrationManager::CreateWaveform(std::span<const int64_t> timings,
                                             std::span<const int32_t> amplitudes, int32_t repeat) {
  if (!Modern()) {
    // Legacy vibrators know no strengths: the pattern's rhythm is all they can play.
    OldVibrate(timings, repeat);
    return;
  }
  const std::array<JavaValue, 3> args{timings, amplitudes, repeat};
  CreateVibrationEffect("createWaveform", args);
}

// Builds the effect, plays it and releases it, in that order: the reference must stay alive until
// "vibrate" has received it. The views in args need to last only for the factory call.
void AndroidVibrationManager::CreateVibrationEffect(std::string_view functionName,
                                                    std::span<const JavaValue> args) {
  const JavaClass effectClass = GetVibrationEffectClass();
  const Device& d = StartedDevice();
  AndroidJavaBridge& bridge = Bridge();
  const JavaObject effect = bridge.CallStaticObjectMethod(effectClass, functionName, args);
  const std::array<JavaValue, 1> vibrateArgs{effect};
  bridge.CallVoidMethod(d.vibrator, "vibrate", vibrateArgs);
  if (effect) bridge.DeleteObjectRef(effect);
}

void AndroidVibrationManager::OldVibrate(int64_t milliseconds) {
  const Device& d = StartedDevice();
  const std::array<JavaValue, 1> args{milliseconds};
  Bridge().CallVoidMethod(d.vibrator, "vibrate", args);
}

void AndroidVibrationManager::OldVibrate(std::span<const int64_t> pattern, int32_t repeat) {
  const Device& d = StartedDevice();
  const std::array<JavaValue, 2> args{pattern, repeat};
  Bridge().CallVoidMethod(d.vibrator, "vibrate", args);
}

bool AndroidVibrationManager::HasVibrator() {
  Device& d = StartedDevice();
  if (!d._hasVibrator) d._hasVibrator = Bridge().CallBooleanMethod(d.vibrator, "hasVibrator", {});
  return *d._hasVibrator;
}

bool AndroidVibrationManager::HasAmplituideControl() {
  Device& d = StartedDevice();
  if (!d._hasAmplitudeControl) {
    // The level test comes first because hasAmplitudeControl itself arrived with level 26; older
    // devices get false without the call.
    d._hasAmplitudeControl = Modern() && Bridge().CallBooleanMethod(d.vibrator, "hasAmplitudeControl", {});
  }
  return *d._hasAmplitudeControl;
}

void AndroidVibrationManager::Cancel() {
  const Device& d = StartedDevice();
  Bridge().CallVoidMethod(d.vibrator, "cancel", {});
}

void AndroidVibrationManager::SetBridge(AndroidJavaBridge* bridge) {
  AndroidVibrationState& state = State();
  state.installed = bridge;
  // Handles mean something only to the bridge that issued them, so none may survive the switch.
  state.device = Device{};
}

AndroidJavaBridge& AndroidVibrationManager::Bridge() {
  return BridgeOf(State());
}

}  // namespace Vorn::Toolkit
