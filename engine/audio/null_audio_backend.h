#pragma once
// NullAudioBackend: the silent backend of headless runs and tests. It keeps the latest plays,
// each with its clip, start and end in the scene's real time, so tests can ask what was heard.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace Engine {

struct PlayRecord {
  int32_t voice = 0;
  std::string clipName;
  double startTime = 0;
  double endTime = -1;  // -1 while it plays
  VoiceParams params;   // as of the last frame it played
};

class NullAudioBackend final : public AudioBackend {
 public:
  // Long headless runs play thousands of sounds; only the latest are kept: at most
  // kHistoryLimit, and once that many the older half goes at once, in place, so a run that
  // plays on allocates nothing for its history.
  static constexpr std::size_t kHistoryLimit = 256;

  std::string_view Name() const override { return "null"; }
  void Start(int32_t voice, const AudioClip& clip, const VoiceParams& params, double now) override;
  void Update(int32_t voice, const VoiceParams& params) override;
  void Stop(int32_t voice, double at) override;

  const std::vector<PlayRecord>& History() const { return history_; }
  int PlayingCount() const;
  // The latest play of a voice, or nullptr.
  const PlayRecord* Latest(int32_t voice) const;

 private:
  PlayRecord* Playing(int32_t voice);
  std::vector<PlayRecord> history_;
};

}  // namespace Engine
