#pragma once
// Autopilot: plays like a person would. It puts a finger down in the middle of the screen and
// drags toward where the ball should go: the nearest living character, then the win zone or the
// section's gate; it brakes when the ground ahead ends (a hole or an edge). It is a touch source,
// so it drives the game exactly through the input a player has.

#include "engine/input.h"
#include "engine/physics/physics.h"

class CoreController;

namespace Launcher {

class Autopilot : public Engine::TouchSource {
 public:
  void Poll(Engine::InputFrame& out) override;

  // How hard the autopilot steers: 1 is a calm player.
  float aggressiveness = 1.0f;

 private:
  bool FindTarget(CoreController& core, const Engine::Vector3& ball, Engine::Vector3& target) const;
  bool GroundBelow(const Engine::Vector3& point) const;
  bool PathClear(const Engine::Vector3& from, const Engine::Vector3& to) const;

  bool down_ = false;
};

}  // namespace Launcher
