#pragma once
// Autopilot: plays like a person would. It puts a finger down in the middle of the screen and
// drags toward where the ball should go: the nearest living character, then the win zone or the
// section's gate; it brakes when the ground ahead ends (a hole or an edge). It is a touch source,
// so it drives the game exactly through the input a player has.
//
// Between levels it taps the button of the screen that is up (play on the main menu, continue
// on victory, retry on game over) once the screen has been looked at for kLookFrames. A test ad
// over the screens is watched until its close button shows, then closed.

#include "engine/input.h"
#include "engine/physics/physics.h"
#include "engine/transform.h"

class CoreController;

namespace Launcher {

class Autopilot : public Engine::TouchSource {
 public:
  void Poll(Engine::InputFrame& out) override;

  // How hard the autopilot steers: 1 is a calm player.
  float aggressiveness = 1.0f;
  static constexpr int kLookFrames = 20;
  // Taps the screens' buttons between levels; off, whoever drives the session starts them.
  bool tapsScreens = false;

 private:
  bool FindTarget(CoreController& core, const Engine::Vector3& ball, Engine::Vector3& target) const;
  bool GroundBelow(const Engine::Vector3& point) const;
  bool PathClear(const Engine::Vector3& from, const Engine::Vector3& to) const;

  // Puts the finger on the button of the screen that is up, or lifts it; false when there is
  // no screen with a button to tap.
  bool TapScreenButton(Engine::Scene& scene, Engine::InputFrame& out);
  // Looks at the button for kLookFrames, then presses it; the next call lifts the finger.
  bool Tap(const Engine::Transform& button, Engine::InputFrame& out);

  bool down_ = false;
  int lookFrames_ = 0;
  bool tapping_ = false;
};

}  // namespace Launcher
