#pragma once
// FramePacer: holds the window's loop to Application::TargetFrameRate by sleeping, never by
// spinning (a phone's battery, a laptop's fan), and measures the real time between frames.
//
//   pacer.Wait() — sleeps until the next frame is due; returns the seconds since the last one,
//                  held to kMaxDelta so a stall (a dragged window, a debugger) is one long frame
//                  rather than a leap through the level
//
// A loop that falls behind starts a new schedule instead of rushing to catch up. With a target
// of 0 or less it does not sleep: vsync alone paces the loop.

#include <chrono>

namespace Engine {

class FramePacer {
 public:
  static constexpr double kMaxDelta = 0.1;

  double Wait();
  // After a pause (a minimised window): the next Wait starts a new schedule and reports no time.
  void Restart() { started_ = false; }

 private:
  using Clock = std::chrono::steady_clock;
  bool started_ = false;
  Clock::time_point next_{};
  Clock::time_point last_{};
};

}  // namespace Engine
