#pragma once
// RollingBall: the player's ball. It keeps the squared crush radius every crowd character tests
// against, and crushes a character whose trigger it enters.

#include "engine/engine.h"
#include "engine/physics/physics.h"

class RollingBall : public Engine::Component {
 public:
  Engine::Ref<Engine::Rigidbody> body;
  float addCollisionRadius = 0;
  float sqrRadius = 0;

  void Awake() override;
  void OnTriggerEnter(Engine::Collider& other) override;

  static void Reflect(Engine::Fields<RollingBall>& f) {
    f.Field("body", &RollingBall::body).Field("addCollisionRadius", &RollingBall::addCollisionRadius);
  }
};
