#pragma once
// The main loop, one frame per call, so a browser's animation callback can drive it as well as
// a plain loop. The headless runner uses a fixed frame step: every run is reproducible.

#include <cstdint>

namespace Engine {

class Scene;

class MainLoop {
 public:
  explicit MainLoop(Scene& scene, float frameStep = 1.0f / 60.0f) : scene_(scene), frameStep_(frameStep) {}

  // Advances exactly one frame of FrameStep(); false once Quit was asked for.
  bool Step() { return Step(frameStep_); }
  // Advances one frame of the given real time: the window's loop, which measures its frames.
  bool Step(float unscaledDeltaTime);
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }
  int64_t FramesRun() const { return frames_; }
  float FrameStep() const { return frameStep_; }

 private:
  Scene& scene_;
  float frameStep_;
  int64_t frames_ = 0;
  bool quitRequested_ = false;
};

}  // namespace Engine
