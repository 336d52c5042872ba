#pragma once
// Game clock of the current scene.
//
//   Clock       — per-scene time state, advanced by the scene once per frame
//   Time        — static read access to the current scene's clock, for code that has no scene at hand
//
// Game time is scaled and constant within a frame; real time ignores the time scale. While the
// time scale is 0, game time and the physics accumulator stand still.

#include <cstdint>

namespace Engine {

struct Clock {
  double time = 0;          // scaled game time since the scene started
  double unscaledTime = 0;  // real time since the scene started
  float deltaTime = 0;      // scaled delta of the current frame (or physics step inside one)
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;  // a long hitch is simulated as at most this much game time
  double fixedTime = 0;
  int64_t frameCount = 0;
  bool inFixedStep = false;

  // The clock that Time reads; a scene installs its own while it is current. Tests may install
  // a bare clock to drive time-dependent code without a scene.
  static Clock* Current();
  static void SetCurrent(Clock* clock);
};

class Time {
 public:
  static float GameTime();   // scaled seconds, same value for the whole frame
  static float DeltaTime();  // frame delta, or the step duration inside a physics step
  static float UnscaledTime();
  static float UnscaledDeltaTime();
  static float TimeScale();
  static void SetTimeScale(float scale);
  static float FixedDeltaTime();
  static void SetFixedDeltaTime(float step);
  static int64_t FrameCount();
};

}  // namespace Engine
