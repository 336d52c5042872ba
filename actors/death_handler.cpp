/*
 * Checks collisions and triggers alike for an enabled death zone on the touched object or its
 * parents, then passes through DieNow, which lets one death through until Revive.
 */
#include "actors/death_handler.h"

#include "actors/zones.h"
#include "toolkit/vibration/vibration_manager.h"

void DeathHandler::CheckDeath(Engine::GameObject& touched) {
  if (invincible) return;
  DeathZone* zone = touched.GetComponentInParent<DeathZone>(true);
  if (!zone || !zone->Enabled()) return;
  onTouchDeath.Invoke();
  DieNow();
}

void DeathHandler::DieNow() {
  if (!Enabled() || dead_) return;
  // Set before onDie is invoked, so a listener calling DieNow again has no effect.
  dead_ = true;
  onDie.Invoke();
  Vorn::Toolkit::FX::TryPlayInstance(dieFx.Get(), &Transform(), nullptr);
  Vorn::Toolkit::VibrationManager::Vibrate(Vorn::Toolkit::VibrationType::SMALL);
}

void DeathHandler::Revive() {
  dead_ = false;
  onRevive.Invoke();
}

void DeathHandler::OnCollisionEnter(const Engine::Collision& collision) {
  if (collision.gameObject) CheckDeath(*collision.gameObject);
}

void DeathHandler::OnTriggerEnter(Engine::Collider& other) {
  CheckDeath(other.GameObject());
}
