#pragma once
// OpenAlBackend: sounds on the desktop's sound card through OpenAL. Every sound is heard flat
// (2D) for now: a phone game played facing the screen has no use for placing them yet.
// Clips are uploaded once, on their first play, and kept until the backend closes.
//
// Nothing clips: the master goes through OpenAL Soft's output limiter where the device has one,
// and at most kMaxVoices short sounds play at once, a new one ending the oldest (sounds that
// loop, the music and the ball's roll, are never ended for room), so a burst of crushes reads
// as a run of pops, not a roar.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/audio/audio_backend.h"

namespace Engine {

class OpenAlBackend final : public AudioBackend {
 public:
  // nullptr when no device or context can be opened.
  static std::unique_ptr<OpenAlBackend> Open();
  ~OpenAlBackend() override;

  static constexpr std::size_t kMaxVoices = 8;

  std::string_view Name() const override { return "openal"; }
  void Start(int32_t voice, const AudioClip& clip, const VoiceParams& params, double now) override;
  void Update(int32_t voice, const VoiceParams& params) override;
  void Stop(int32_t voice, double at) override;

  // Sources that hold a sound now, looping or short.
  std::size_t Voices() const { return sources_.size(); }

 private:
  struct Device;
  explicit OpenAlBackend(std::unique_ptr<Device> device);
  unsigned BufferFor(const AudioClip& clip);

  std::unique_ptr<Device> device_;
  std::unordered_map<int32_t, unsigned> buffers_;  // clip instance id -> buffer
  struct Source {
    unsigned id = 0;
    VoiceParams applied;  // what the source was last told
  };
  std::unordered_map<int32_t, Source> sources_;  // voice -> its source
};

}  // namespace Engine
