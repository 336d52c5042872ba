#pragma once
// RollingSound: the ball's roll heard. A looping source on the ball follows its speed: silent at
// rest, louder and higher as it rolls faster, full at `fullSpeed` (world units per second).

#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"

class RollingSound : public Engine::Component {
 public:
  Engine::Ref<Engine::AudioSource> source;
  Engine::Ref<Engine::Rigidbody> body;
  float fullSpeed = 8;
  float maxVolume = 0.5f;
  float minPitch = 0.6f;
  float maxPitch = 1.5f;

  void Update() override;

  static void Reflect(Engine::Fields<RollingSound>& f) {
    f.Field("source", &RollingSound::source)
        .Field("body", &RollingSound::body)
        .Field("fullSpeed", &RollingSound::fullSpeed)
        .Field("maxVolume", &RollingSound::maxVolume)
        .Field("minPitch", &RollingSound::minPitch)
        .Field("maxPitch", &RollingSound::maxPitch);
  }
};
