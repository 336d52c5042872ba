#pragma once
// AudioBackend: where the sounds of a scene are heard. Sources keep their own timeline (from the
// scene's real time), so a game plays the same with any backend; a backend only renders.
//
//   NullAudioBackend (null_audio_backend.h) — the default: silent, records what played and when
//   OpenAlBackend (openal_backend.h)        — the desktop's sound card
// A voice is the instance id of the source that plays it.

#include <cstdint>
#include <string_view>

namespace Engine {

class AudioClip;

struct VoiceParams {
  float gain = 1;  // source volume x group volume x listener
  float pitch = 1;
  bool loop = false;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::string_view Name() const = 0;
  // Starts (or restarts) the voice at the clip's beginning; now is the scene's real time.
  virtual void Start(int32_t voice, const AudioClip& clip, const VoiceParams& params, double now) = 0;
  // Called every frame while the voice plays.
  virtual void Update(int32_t voice, const VoiceParams& params) = 0;
  // Stops the voice (stopped by code or at the end of its clip, at time `at`); nothing when it
  // does not play.
  virtual void Stop(int32_t voice, double at) = 0;
};

}  // namespace Engine
