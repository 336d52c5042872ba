/*
 * Links the two handlers through their events, so whichever outcome comes first blocks the other;
 * either may be absent.
 */
#include "actors/player.h"

void Player::Awake() {
  if (winHandler) {
    winHandler->SetCanWin(true);
    winHandler->onWin.Add(this, &Player::OnWin);
  }
  if (deathHandler) deathHandler->onDie.Add(this, &Player::OnDie);
}

void Player::OnDie() {
  if (winHandler) winHandler->ForbidWin();
}

void Player::OnWin() {
  if (deathHandler) deathHandler->SetEnabled(false);
}
