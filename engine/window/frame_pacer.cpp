/*
 * Sleeps to an absolute schedule: each call moves the due time on by one period, so oversleeping
 * in one frame shortens the next sleep instead of adding up.
 */
#include "engine/window/frame_pacer.h"

#include <algorithm>
#include <thread>

#include "engine/application.h"

namespace Engine {

double FramePacer::Wait() {
  const int fps = Application::TargetFrameRate();
  const auto now = Clock::now();
  if (!started_) {
    started_ = true;
    last_ = next_ = now;
    return 0;
  }
  if (fps > 0) {
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    next_ += period;
    if (next_ > now) {
      std::this_thread::sleep_until(next_);
    } else if (now - next_ > period) {
      // More than a period late drops the backlog; a smaller lag is made up.
      next_ = now;
    }
  }
  const auto woke = Clock::now();
  const double delta = std::chrono::duration<double>(woke - last_).count();
  last_ = woke;
  return std::clamp(delta, 0.0, kMaxDelta);
}

}  // namespace Engine
