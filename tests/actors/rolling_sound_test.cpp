#include "actors/rolling_sound.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"

namespace {

// The roll follows the ball's speed along the floor: silent at rest, louder and higher as it
// speeds up, held at full past fullSpeed, and deaf to a fall.
TEST(RollingSoundTest, VolumeAndPitchFollowTheSpeedAlongTheFloor) {
  Engine::Scene scene;
  Engine::GameObject& ball = scene.CreateGameObject("Ball");
  auto& body = ball.AddComponent<Engine::Rigidbody>();
  auto& source = ball.AddComponent<Engine::AudioSource>();
  auto& roll = ball.AddComponent<RollingSound>();
  roll.source = &source;
  roll.body = &body;
  struct Case {
    Engine::Vector3 velocity;
    float volume, pitch;
  };
  const float lo = roll.minPitch, hi = roll.maxPitch, full = roll.maxVolume;
  for (const Case& c : {Case{{0, 0, 0}, 0, lo}, Case{{0, 0, 4}, full / 2, (lo + hi) / 2},
                        Case{{3.2f, 0, 2.4f}, full / 2, (lo + hi) / 2}, Case{{0, 0, 8}, full, hi},
                        Case{{0, 0, 30}, full, hi}, Case{{0, -20, 0}, 0, lo}}) {
    body.SetVelocity(c.velocity);
    roll.Update();
    EXPECT_NEAR(source.volume, c.volume, 1e-4f) << c.velocity.x << " " << c.velocity.y << " " << c.velocity.z;
    EXPECT_NEAR(source.pitch, c.pitch, 1e-4f) << c.velocity.x << " " << c.velocity.y << " " << c.velocity.z;
  }
}

}  // namespace
