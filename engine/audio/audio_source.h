#pragma once
// AudioSource: plays a clip from a scene object.
//
//   Play / Stop / IsPlaying — a clip plays from its beginning; without loop it ends once its
//                             length has passed in real time (faster at a higher pitch)
//   PlaybackPosition()      — seconds into the clip
//
// The timeline follows the scene's real time, frame by frame, whatever the backend, so the
// game behaves the same headless and on a sound card. Play-on-awake starts the clip each time
// the source is enabled; disabling the source stops it.

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/component.h"
#include "engine/reflect.h"

namespace Engine {

class AudioSource : public Component {
 public:
  Ref<AudioClip> clip;
  float volume = 1;        // 0..1
  float pitch = 1;         // playback speed; 0 or less holds the sound where it is
  float spatialBlend = 0;  // 0: heard the same everywhere (2D); 1: placed in the world (3D)
  bool playOnAwake = true;
  bool loop = false;
  Ref<AudioMixerGroup> outputAudioMixerGroup;

  void Play();
  void Stop();
  bool IsPlaying() const;
  float PlaybackPosition() const;

  // What the backend is told: volume x group x listener, pitch, loop.
  VoiceParams Params() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static void Reflect(Fields<AudioSource>& f) {
    f.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("loop", &AudioSource::loop)
        .Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup);
  }

 private:
  double Now() const;
  float Rate() const { return pitch > 0 ? pitch : 0.0f; }
  // Position including the real time since the last frame's bookkeeping, unwrapped.
  double RawPosition() const;

  bool playing_ = false;
  double position_ = 0;  // seconds into the clip at markTime_
  double markTime_ = 0;  // the scene's real time of the last bookkeeping
  float playingLength_ = 0;
};

}  // namespace Engine
