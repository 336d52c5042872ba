/*
 * Collisions and triggers both lead through CheckEnd to DidReachEnd, which records the zone and
 * wins if winning is allowed. Otherwise the recorded zone waits for SetCanWin(true).
 */
#include "actors/win_handler.h"

#include "toolkit/vibration/vibration_manager.h"

using Vorn::Toolkit::VibrationManager;
using Vorn::Toolkit::VibrationType;

void WinHandler::SetCanWin(bool canWin) {
  _canWin = canWin;
  if (_canWin && winZone_) DidWin();
}

void WinHandler::CheckEnd(Engine::GameObject& touched) {
  if (::WinZone* zone = touched.GetComponentInParent<::WinZone>(true)) DidReachEnd(*zone);
}

void WinHandler::DidReachEnd(::WinZone& zone) {
  if (!Enabled() || winZone_) return;
  // Recorded before the event, so a listener that calls SetCanWin(true) wins at once and one that
  // touches another zone is ignored.
  winZone_ = &zone;
  onReachEnd.Invoke();
  VibrationManager::Vibrate(VibrationType::SMALL);
  if (_canWin) DidWin();
}

void WinHandler::DidWin() {
  if (won_) return;
  // Set before onWin, so a listener that calls back in cannot win twice.
  won_ = true;
  onWin.Invoke();
  Vorn::Toolkit::FX::TryPlayInstance(winFx.Get(), &Transform(), nullptr);
  VibrationManager::Vibrate(VibrationType::BIG);
}

void WinHandler::OnCollisionEnter(const Engine::Collision& collision) {
  if (collision.gameObject) CheckEnd(*collision.gameObject);
}

void WinHandler::OnTriggerEnter(Engine::Collider& other) {
  CheckEnd(other.GameObject());
}
