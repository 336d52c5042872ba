#include "actors/rolling_ball.h"

#include "actors/ai.h"

void RollingBall::Awake() {
  // The ball must keep rolling however slowly it moves.
  if (body) body->SetSleepThreshold(0);
  // Half the x scale is the radius of a unit-diameter sphere mesh.
  const float r = addCollisionRadius + 0.5f * Transform().LocalScale().x;
  sqrRadius = r * r;
}

void RollingBall::OnTriggerEnter(Engine::Collider& other) {
  if (AI* ai = other.GetComponentInParent<AI>(true)) ai->Kill();
}
