/*
 * Turns a pulse request into a duration and an amplitude and sends them to the Android manager and
 * the platform. A request passes the on/off switch, then the throttle, and only then updates the
 * throttle state and is sent. Settings and throttle state sit together in one struct per scene,
 * reached through S(), and the accessors read and write that same struct.
 */
#include "toolkit/vibration/vibration_manager.h"

#include <fmt/format.h>

#include "engine/log.h"
#include "engine/platform.h"
#include "engine/time.h"
#include "toolkit/vibration/android_vibration_manager.h"
#include "toolkit/vibration/scene_statics.h"

namespace Vorn::Toolkit {
namespace {

// The member initialisers are the start-up values a new scene begins with; the header repeats them
// in its comments, so change both together.
struct VibrationSettings {
  bool Enabled = true;
  float MinDelay = 0.1f;
  int64_t AndroidSmallLen = 25;
  int32_t AndroidSmallAmplitude = 64;
  int64_t AndroidMediumLen = 100;
  int32_t AndroidMediumAmplitude = 128;
  int64_t AndroidBigLen = 300;
  int32_t AndroidBigAmplitude = -1;  // Android's DEFAULT_AMPLITUDE: the device's own strength
  bool LogEnabled = true;
  // -1 with game time starting at 0 lets the very first request through.
  float lastVibrationFrameTime = -1;
  VibrationType lastVibrationType = VibrationType::SMALL;
};

// Looks the current scene up on each call. Don't keep the reference beyond one function, since
// another scene may be current by the next call.
VibrationSettings& S() {
  return vibration_internal::SceneStaticsOrDefault<VibrationSettings>();
}

}  // namespace

void VibrationManager::Vibrate(VibrationType type) {
  VibrationSettings& s = S();
  // Leaves before the throttle state is touched, so requests made while switched off don't hold
  // back the first one after switching on.
  if (!s.Enabled) {
    if (s.LogEnabled) Engine::Log::Info("Vibration disabled");
    return;
  }
  const float now = Engine::Time::GameTime();
  const float elapsed = now - s.lastVibrationFrameTime;
  // Both conditions must hold to drop a request, and the comparison relies on the enum's order.
  // With MinDelay 0.1 and a SMALL at 1.00, another SMALL at 1.05 is dropped, but a BIG at 1.05
  // passes because SMALL >= BIG is false. A MEDIUM at 1.10 is then dropped, being weaker than that
  // BIG.
  if (elapsed < s.MinDelay && s.lastVibrationType >= type) {
    if (s.LogEnabled) {
      Engine::Log::Info(
          fmt::format("Vibration ignored (lower or equal type {0} / {1} and delay not done {2}) ",
                      VibrationTypeName(type), VibrationTypeName(s.lastVibrationType), elapsed));
    }
    return;
  }
  // Dropped requests don't reach this line, so a steady stream of them can't extend the wait: it
  // runs from the last honoured pulse.
  s.lastVibrationFrameTime = now;
  s.lastVibrationType = type;

  // These values stand for a type outside the three cases: zero length, default amplitude.
  int64_t duration = 0;
  int32_t amplitude = -1;
  switch (type) {
    case VibrationType::SMALL:
      duration = s.AndroidSmallLen;
      amplitude = s.AndroidSmallAmplitude;
      break;
    case VibrationType::MEDIUM:
      duration = s.AndroidMediumLen;
      amplitude = s.AndroidMediumAmplitude;
      break;
    case VibrationType::BIG:
      duration = s.AndroidBigLen;
      amplitude = s.AndroidBigAmplitude;
      break;
  }
  // Amplitude travels on this path alone; the platform call below takes just the length.
  AndroidVibrationManager::CreateOneShot(duration, amplitude);
  // Where the platform has a vibrator of its own (a browser's, which knows no amplitudes), it
  // buzzes for the same length; elsewhere this does nothing.
  Engine::Platform::Vibrate(duration);
  if (s.LogEnabled) Engine::Log::Info("Vibrate " + VibrationTypeName(type));
}

bool VibrationManager::Enabled() {
  return S().Enabled;
}
void VibrationManager::SetEnabled(bool enabled) {
  S().Enabled = enabled;
}
float VibrationManager::MinDelay() {
  return S().MinDelay;
}
// With 0 the throttle drops nothing as long as game time doesn't run backwards, since elapsed is
// then not below the delay.
void VibrationManager::SetMinDelay(float seconds) {
  S().MinDelay = seconds;
}
int64_t VibrationManager::AndroidSmallLen() {
  return S().AndroidSmallLen;
}
void VibrationManager::SetAndroidSmallLen(int64_t milliseconds) {
  S().AndroidSmallLen = milliseconds;
}
int32_t VibrationManager::AndroidSmallAmplitude() {
  return S().AndroidSmallAmplitude;
}
void VibrationManager::SetAndroidSmallAmplitude(int32_t amplitude) {
  S().AndroidSmallAmplitude = amplitude;
}
int64_t VibrationManager::AndroidMediumLen() {
  return S().AndroidMediumLen;
}
void VibrationManager::SetAndroidMediumLen(int64_t milliseconds) {
  S().AndroidMediumLen = milliseconds;
}
int32_t VibrationManager::AndroidMediumAmplitude() {
  return S().AndroidMediumAmplitude;
}
void VibrationManager::SetAndroidMediumAmplitude(int32_t amplitude) {
  S().AndroidMediumAmplitude = amplitude;
}
int64_t VibrationManager::AndroidBigLen() {
  return S().AndroidBigLen;
}
void VibrationManager::SetAndroidBigLen(int64_t milliseconds) {
  S().AndroidBigLen = milliseconds;
}
int32_t VibrationManager::AndroidBigAmplitude() {
  return S().AndroidBigAmplitude;
}
void VibrationManager::SetAndroidBigAmplitude(int32_t amplitude) {
  S().AndroidBigAmplitude = amplitude;
}
bool VibrationManager::LogEnabled() {
  return S().LogEnabled;
}
// Silences the honoured, dropped and disabled messages alike; the decisions in Vibrate stay the
// same.
void VibrationManager::SetLogEnabled(bool enabled) {
  S().LogEnabled = enabled;
}
float VibrationManager::lastVibrationFrameTime() {
  return S().lastVibrationFrameTime;
}
VibrationType VibrationManager::lastVibrationType() {
  return S().lastVibrationType;
}

}  // namespace Vorn::Toolkit
