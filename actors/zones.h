#pragma once
// Markers that section templates put on chosen objects: touching an object with a DeathZone in
// its ancestry kills the ball, one with a WinZone ends the level.

#include "engine/engine.h"
#include "gameflow/core_behaviour.h"

// Only an enabled zone kills.
class DeathZone : public Engine::Component {};

// The zone's enabled flag is not consulted.
class WinZone : public CoreBehaviour {};

class SampleTarget;

// A trigger that reports the ball's passage as a hit of the SampleTarget on the same object,
// once: the section's content way of telling the game flow that a target was hit.
class TargetGate : public Engine::Component {
 public:
  void OnTriggerEnter(Engine::Collider& other) override;
};
