#pragma once
// The haptics front end: game events call Vibrate, and it decides whether the phone buzzes.
//
//   Vibrate(type)      — honoured unless switched off, or unless it comes less than MinDelay
//                        after the last vibration without being stronger than it
//   settings           — Enabled, MinDelay, the length and amplitude of each type, LogEnabled,
//                        each with a Set twin
//   throttle state     — lastVibrationFrameTime, lastVibrationType (read-only)
//
// A crowd crushed in one frame asks for dozens of SMALL pulses; the throttle turns them into one
// and lets a stronger pulse (the win right after the win zone) through at once.
//
// Settings and throttle state live in the current scene (see scene_statics.h): a new scene
// starts from the values below. "Now" is the scene's game time. Plain static class: it carries
// no designer data, so there is nothing to place in a scene.
//
// The elapsed time in "Vibration ignored" prints as the shortest text that reads back as the
// same float ("0.05", "0", "0.04999995").

#include <cstdint>

#include "toolkit/vibration/vibration_type.h"

namespace Vorn::Toolkit {

class VibrationManager {
 public:
  VibrationManager() = delete;

  static void Vibrate(VibrationType type);

  static bool Enabled();  // start-up: true
  static void SetEnabled(bool enabled);
  static float MinDelay();  // seconds; start-up: 0.1
  static void SetMinDelay(float seconds);
  static int64_t AndroidSmallLen();  // milliseconds; start-up: 25
  static void SetAndroidSmallLen(int64_t milliseconds);
  static int32_t AndroidSmallAmplitude();  // 1-255, -1 = device default; start-up: 64
  static void SetAndroidSmallAmplitude(int32_t amplitude);
  static int64_t AndroidMediumLen();  // start-up: 100
  static void SetAndroidMediumLen(int64_t milliseconds);
  static int32_t AndroidMediumAmplitude();  // start-up: 128
  static void SetAndroidMediumAmplitude(int32_t amplitude);
  static int64_t AndroidBigLen();  // start-up: 300
  static void SetAndroidBigLen(int64_t milliseconds);
  static int32_t AndroidBigAmplitude();  // start-up: -1
  static void SetAndroidBigAmplitude(int32_t amplitude);
  static bool LogEnabled();  // start-up: true
  static void SetLogEnabled(bool enabled);

  static float lastVibrationFrameTime();     // game time of the last vibration; start-up: -1
  static VibrationType lastVibrationType();  // start-up: SMALL
};

}  // namespace Vorn::Toolkit
