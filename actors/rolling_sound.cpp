/*
 * Turns the body's horizontal speed into a 0 to 1 factor each frame and drives the source's volume
 * and pitch from it.
 */
#include "actors/rolling_sound.h"

#include <algorithm>

void RollingSound::Update() {
  Engine::AudioSource* s = source.Get();
  if (!s || !body) return;
  Engine::Vector3 v = body->Velocity();
  v.y = 0;  // a fall is not a roll
  // With the default settings, speed 4 gives 0.5, so volume 0.25 and pitch 1.05. A fullSpeed of
  // zero or less gives silence instead of a division by zero.
  const float speed = fullSpeed > 0 ? std::clamp(glm::length(v) / fullSpeed, 0.0f, 1.0f) : 0.0f;
  s->volume = maxVolume * speed;
  s->pitch = minPitch + (maxPitch - minPitch) * speed;
}
