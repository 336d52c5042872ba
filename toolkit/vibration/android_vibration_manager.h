#pragma once
// Android's vibrator service, reached through the Java bridge.
//
//   CreateOneShot / CreateWaveform — one pulse or a pattern; modern VibrationEffect path on API
//                                    level 26 and up, the legacy "vibrate" calls below
//   OldVibrate                     — the legacy calls themselves
//   CreateVibrationEffect          — a VibrationEffect static factory, then "vibrate" with it
//   HasVibrator / HasAmplituideControl / getSDKInt / GetDefaultAmplitude — cached device facts
//   Cancel, IsSupport
//   SetBridge                      — the backend; DesktopJavaBridge until a test or a phone
//                                    build installs another
//
// Start-up is lazy: the first operation that needs the device opens the engine's player class,
// reads its activity and asks it for the "vibrator" service. Handles and caches belong to the
// current scene (see scene_statics.h), so a new scene, or a new bridge, starts over.
//
// Nothing checks HasVibrator before vibrating: a device without one ignores the calls. When the
// API level cannot be read (no Build$VERSION class) it counts as 0, which picks the legacy calls
// that every level understands. Effect objects are released right after "vibrate" so that a
// long session does not pile up references on the Java side.

#include <cstdint>
#include <span>
#include <string_view>

#include "toolkit/vibration/android_java_bridge.h"

namespace Vorn::Toolkit {

class AndroidVibrationManager {
 public:
  static constexpr std::string_view kPlayerClass = "com.tiltcrush.engine.Player";
  static constexpr std::string_view kVersionClass = "android.os.Build$VERSION";
  static constexpr std::string_view kVibrationEffectClass = "android.os.VibrationEffect";
  static constexpr int32_t kFirstVibrationEffectSdk = 26;

  AndroidVibrationManager() = delete;

  static int32_t getSDKInt();
  static JavaClass GetVibrationEffectClass();
  static int32_t GetDefaultAmplitude();

  static void CreateOneShot(int64_t milliseconds, int32_t amplitude);
  static void CreateOneShot(int64_t milliseconds);
  static void CreateWaveform(std::span<const int64_t> timings, int32_t repeat);
  static void CreateWaveform(std::span<const int64_t> timings, std::span<const int32_t> amplitudes,
                             int32_t repeat);
  static void CreateVibrationEffect(std::string_view functionName, std::span<const JavaValue> args);

  static void OldVibrate(int64_t milliseconds);
  static void OldVibrate(std::span<const int64_t> pattern, int32_t repeat);

  static bool HasVibrator();
  static bool HasAmplituideControl();
  static void Cancel();
  static bool IsSupport() { return true; }

  // Not owned; it must outlive its use in the current scene. Null goes back to the desktop
  // backend. Either way the handles and caches are dropped and start-up runs again.
  static void SetBridge(AndroidJavaBridge* bridge);
  static AndroidJavaBridge& Bridge();
};

}  // namespace Vorn::Toolkit
