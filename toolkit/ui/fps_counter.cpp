/*
 * Averages the frame rate over a window of unscaled time and restarts the window after each
 * result.
 */
#include "toolkit/ui/fps_counter.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/time.h"

namespace Vorn::Toolkit {

void FpsCounter::Start() {
  frameCount = 0;
  accum = 0;
  if (!startVisible) GameObject().SetActive(false);
}

void FpsCounter::Update() {
  ++frameCount;
  accum += Engine::Time::UnscaledDeltaTime();
  if (!(accum > refreshRate) || !(accum > 0)) return;
  // Dividing by the time really gathered allows for overshoot: 61 frames in 1.01 seconds give
  // 60.4, shown as 60.
  lastFpsValueStr = std::to_string(std::lround(static_cast<float>(frameCount) / accum));
  frameCount = 0;
  accum = 0;
  if (targetText) targetText->SetText(lastFpsValueStr);
}

void FpsCounter::ToggleVisibility() {
  GameObject().SetActive(!GameObject().ActiveSelf());
}

}  // namespace Vorn::Toolkit
