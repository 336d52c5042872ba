/*
 * Eases the rig toward the ball each late update, or toward the level body once Win has been
 * called, then lets the framing refit the section. Setup has to come first, because without a
 * target LateUpdate does nothing.
 */
#include "gameflow/cam_controller.h"

#include "actors/player.h"
#include "actors/rotating_level.h"
#include "gameflow/section.h"

void CamController::Setup(Player* target, Section* s) {
  followTarget = target;
  section = s;
  if (target) Transform().SetPosition(target->Transform().Position());
  if (anim) anim->SetTrigger("Reset");
  win = false;
  if (framing) framing->Frame(s);
}

void CamController::Win() {
  if (anim) anim->SetTrigger("Win");
  win = true;
}

void CamController::LateUpdate() {
  Player* player = followTarget.Get();
  if (!player) return;
  // Leaving here also skips the framing below, so the lens holds still along with the rig.
  if (player->deathHandler && player->deathHandler->Dead()) return;
  Section* s = section.Get();
  const RotatingLevel* level = s ? s->rotatingLevel : nullptr;
  const Engine::Vector3 target =
      win && level ? level->Transform().Position() : player->Transform().Position();
  const float smoothing = win ? winSmoothTime : smoothTime;
  const Engine::Vector3 smoothed = Engine::Math::SmoothDamp(Transform().Position(), target, posVelocity,
                                                            smoothing, Engine::Time::DeltaTime());
  // Only the height is pinned to the board; x and z stay smoothed.
  const float y = fixedY && level ? level->Transform().Position().y : smoothed.y;
  Transform().SetPosition({smoothed.x, y, smoothed.z});
  if (framing) framing->Frame(s);
}
