#pragma once
// Touch sources of the launcher's own modes.
//
//   IdleTouches  — nobody touches the screen
//   SwingDrag    — a finger held down and swung to and fro through the middle along a line that
//                  turns slowly, so the ball keeps crossing the level's middle from every side:
//                  the crowd benchmark's player

#include <cmath>

#include "engine/input.h"
#include "engine/screen.h"
#include "engine/time.h"

namespace Launcher {

class IdleTouches : public Engine::TouchSource {
 public:
  void Poll(Engine::InputFrame&) override {}
};

class SwingDrag : public Engine::TouchSource {
 public:
  float period = 3.0f;       // seconds of game time per swing, there and back
  float turnPeriod = 29.0f;  // seconds for the line of the swing to turn once round
  float radiusRatio = 0.6f;  // of the joystick's reach
  // Added to the finger, in pixels: where the player pulls the ball back toward the middle.
  float pullX = 0, pullY = 0;

  void Poll(Engine::InputFrame& out) override {
    const float w = static_cast<float>(Engine::Screen::Width());
    const float h = static_cast<float>(Engine::Screen::Height());
    const float t = Engine::Time::GameTime();
    // The finger starts at the far end of the swing: a drag that goes to and fro from there
    // brings the ball back each time, where a round one from the middle makes it drift away.
    const float reach = radiusRatio * 0.25f * h * std::sin(t / period * 6.2831853f);
    const float line = t / turnPeriod * 6.2831853f;
    out.pointerDown = true;
    out.pointerPosition = {w * 0.5f + reach * std::cos(line) + pullX,
                           h * 0.5f + reach * std::sin(line) + pullY};
  }
};

}  // namespace Launcher
