#pragma once
// Autopilot: plays like a person would. It puts a finger down in the middle of the screen and
// drags toward where the ball should go: a bomb with a crowd around it, else the nearest living
// character, then the win zone or the section's gate; it crosses a crowd at full speed and
// brakes when the ground ahead ends (a hole or an edge). With most of the crowd crushed it makes
// for the finish instead of chasing the last few. It is a touch source,
// so it drives the game exactly through the input a player has.
//
// Between levels it taps the button of the screen that is up (play on the main menu, continue
// on victory, retry on game over) once the screen has been looked at for kLookFrames. A test ad
// over the screens is watched until its close button shows, then closed.

#include <cstdint>
#include <deque>

#include "engine/input.h"
#include "engine/physics/physics.h"
#include "engine/random.h"
#include "engine/transform.h"

class CoreController;

namespace Launcher {

class Autopilot : public Engine::TouchSource {
 public:
  void Poll(Engine::InputFrame& out) override;

  // How hard the autopilot steers: 1 is a calm player.
  float aggressiveness = 1.0f;
  static constexpr int kLookFrames = 20;
  // A bomb with at least this many living characters in its reach is the next target.
  static constexpr int kBombWorth = 12;
  // The ball aims at the middle of the living characters this close to the nearest one.
  static constexpr float kCrowdReach = 2.0f;
  // Once this share of the crowd (in percent) is crushed, the win zone or the gate comes first.
  static constexpr int kFinishShare = 85;
  // Taps the screens' buttons between levels; off, whoever drives the session starts them.
  bool tapsScreens = false;

 private:
  bool FindTarget(CoreController& core, const Engine::Vector3& ball, Engine::Vector3& target) const;
  bool GroundBelow(const Engine::Vector3& point) const;
  bool PathClear(const Engine::Vector3& from, const Engine::Vector3& to) const;
  // Where to go first on the way to a goal that a hole or an edge hides from the ball.
  Engine::Vector3 Waypoint(const Engine::Vector3& ball, const Engine::Vector3& goal) const;

  // Puts the finger on the button of the screen that is up, or lifts it; false when there is
  // no screen with a button to tap.
  bool TapScreenButton(Engine::Scene& scene, Engine::InputFrame& out);
  // Looks at the button for kLookFrames, then presses it; the next call lifts the finger.
  bool Tap(const Engine::Transform& button, Engine::InputFrame& out);

  bool down_ = false;
  int lookFrames_ = 0;
  bool tapping_ = false;
  mutable Engine::Vector3 waypoint_{0};
  mutable Engine::Vector3 waypointGoal_{0};
  mutable int waypointFrames_ = 0;
};

// The autopilot with a person's faults, for measuring how hard levels are: its finger follows
// the autopilot's a few frames late (a reaction time), and wanders around it by a drifting
// error (an aim that is never exact). The delay and the error are what make holes and open
// edges cost it something; without them the autopilot never misses.
class HumanPilot : public Autopilot {
 public:
  void Poll(Engine::InputFrame& out) override;

  int reactionFrames = 6;  // 0.1 s at 60 frames per second
  float aimError = 0.08f;  // of the joystick's radius, as a fraction of the screen height
  int32_t seed = 1;

 private:
  std::deque<Engine::Vector2> pending_;
  Engine::Vector2 error_{0};
  bool wasDown_ = false;
  bool seeded_ = false;
  Engine::SeededRandom random_{1};
};

}  // namespace Launcher
