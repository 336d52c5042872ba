/*
 * Counts a delay down frame by frame, then gives the object up; a reused object starts again from
 * the full delay.
 */
#include "toolkit/pooling/delayed_destroy.h"

#include "engine/game_object.h"
#include "engine/scene.h"
#include "toolkit/pooling/pools_manager.h"

namespace Vorn::Toolkit {

void DelayedDestroy::Start() {
  remainingDelay = delay;
}

void DelayedDestroy::OnReset() {
  remainingDelay = delay;
}

void DelayedDestroy::Update() {
  const Engine::Clock& clock = Scene().GetClock();
  remainingDelay -= unscaledTime ? clock.unscaledDeltaTime : clock.deltaTime;
  // A delay of 0 ends at the first Update.
  if (remainingDelay <= 0) PoolsManager::ReleaseObject(&GameObject());
}

}  // namespace Vorn::Toolkit
