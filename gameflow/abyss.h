#pragma once
// Abyss: keeps the death zone that catches falling balls at a fixed depth under the board in
// play.
//
// The board tilts about the point under the ball, so the ball is never lifted or dropped by a
// tilt; a ball that rolls downhill therefore takes the board down with it, and a few full tilts
// from wall to wall lower both by several units. A death zone at a fixed height would sooner or
// later meet a ball still rolling on the floor; one that keeps its depth under the board only
// catches a ball that has left it.

#include "engine/engine.h"

class CoreController;

class Abyss : public Engine::Component {
 public:
  Engine::Ref<CoreController> core;

  void Awake() override;
  void FixedUpdate() override;

  static void Reflect(Engine::Fields<Abyss>& f) { f.Field("core", &Abyss::core); }

 private:
  float depth_ = 0;  // below the board's origin; boards are created at the origin
};
