#pragma once
// Touch sources of the launcher's own modes.
//
//   IdleTouches  — nobody touches the screen
//   CircleDrag   — a finger held down and moved slowly round a circle, so the ball rolls round
//                  the level: the crowd benchmark's player

#include <cmath>

#include "engine/input.h"
#include "engine/screen.h"
#include "engine/time.h"

namespace Launcher {

class IdleTouches : public Engine::TouchSource {
 public:
  void Poll(Engine::InputFrame&) override {}
};

class CircleDrag : public Engine::TouchSource {
 public:
  float period = 8.0f;       // seconds of game time per turn
  float radiusRatio = 0.6f;  // of the joystick's reach

  void Poll(Engine::InputFrame& out) override {
    const float w = static_cast<float>(Engine::Screen::Width());
    const float h = static_cast<float>(Engine::Screen::Height());
    const float angle = Engine::Time::GameTime() / period * 6.2831853f;
    const float r = radiusRatio * 0.25f * h;
    out.pointerDown = true;
    out.pointerPosition = {w * 0.5f + r * std::cos(angle), h * 0.5f + r * std::sin(angle)};
  }
};

}  // namespace Launcher
