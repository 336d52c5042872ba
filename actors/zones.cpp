#include "actors/zones.h"

#include "actors/rolling_ball.h"
#include "gameflow/core_controller.h"

void TargetGate::OnTriggerEnter(Engine::Collider& other) {
  if (!GameObject().ActiveInHierarchy() || !other.GetComponentInParent<RollingBall>(true)) return;
  SampleTarget* target = GetComponent<SampleTarget>();
  CoreController* core = Scene().FindObjectOfType<CoreController>();
  if (!target || !core) return;
  // Still present while counted, gone afterwards: the game flow counts the targets left.
  core->OnHitTarget(*target);
  GameObject().SetActive(false);
}
