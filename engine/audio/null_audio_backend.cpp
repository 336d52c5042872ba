/*
 * Logs plays in a vector ordered by start, where a negative endTime marks a sound still playing.
 * Start appends a record, Update and Stop edit the voice's open one, and the queries read the log
 * back.
 */
#include "engine/audio/null_audio_backend.h"

#include "engine/audio/audio_clip.h"

namespace Engine {

void NullAudioBackend::Start(int32_t voice, const AudioClip& clip, const VoiceParams& params, double now) {
  // Closes the voice's open record first, so a voice has at most one.
  Stop(voice, now);
  if (history_.capacity() < kHistoryLimit) history_.reserve(kHistoryLimit);
  // At 256 records the oldest 128 go and the rest shift, so pointers from Latest() must not be
  // kept across Start.
  if (history_.size() == kHistoryLimit)
    history_.erase(history_.begin(), history_.begin() + static_cast<std::ptrdiff_t>(kHistoryLimit / 2));
  history_.push_back(PlayRecord{voice, clip.Name(), now, -1, params});
}

void NullAudioBackend::Update(int32_t voice, const VoiceParams& params) {
  if (PlayRecord* r = Playing(voice)) r->params = params;
}

void NullAudioBackend::Stop(int32_t voice, double at) {
  if (PlayRecord* r = Playing(voice)) r->endTime = at;
}

int NullAudioBackend::PlayingCount() const {
  int n = 0;
  for (const auto& r : history_) n += r.endTime < 0 ? 1 : 0;
  return n;
}

const PlayRecord* NullAudioBackend::Latest(int32_t voice) const {
  for (auto it = history_.rbegin(); it != history_.rend(); ++it)
    if (it->voice == voice) return &*it;
  return nullptr;
}

PlayRecord* NullAudioBackend::Playing(int32_t voice) {
  for (auto it = history_.rbegin(); it != history_.rend(); ++it)
    if (it->voice == voice) return it->endTime < 0 ? &*it : nullptr;
  return nullptr;
}

}  // namespace Engine
