#pragma once
// DeathHandler: turns the ball's contact with a death zone into the player's death.
//
// It sits on the object holding the ball's body or collider, so it hears the ball's contacts
// (whether or not it is enabled: only DieNow's guards decide). Dead is final for the game flow;
// Revive exists for tools.

#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "gameflow/core_behaviour.h"
#include "toolkit/fx/fx.h"

class DeathHandler : public CoreBehaviour {
 public:
  bool invincible = false;
  Engine::Ref<Vorn::Toolkit::FX> dieFx;

  Engine::Event<> onDie;
  Engine::Event<> onTouchDeath;
  Engine::Event<> onRevive;

  bool Dead() const { return dead_; }
  void CheckDeath(Engine::GameObject& touched);
  void DieNow();
  void Revive();

  void OnCollisionEnter(const Engine::Collision& collision) override;
  void OnTriggerEnter(Engine::Collider& other) override;

  static void Reflect(Engine::Fields<DeathHandler>& f) {
    f.Field("invincible", &DeathHandler::invincible).Field("dieFx", &DeathHandler::dieFx);
  }

 private:
  bool dead_ = false;
};
