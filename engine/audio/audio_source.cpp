/*
 * Runs a playback timeline on the scene's unscaled clock and mirrors it to the scene's backend,
 * using the instance ID as the voice. position_ and markTime_ belong together: RawPosition
 * extrapolates from that pair at the current pitch. Update moves the pair forward, wraps loops and
 * ends finished sounds.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace Engine {

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    Log::Warning("Can not play a disabled audio source", this);
    return;
  }
  if (playing_) Stop();
  // Checked after Stop(), so playing an empty clip still ends the previous sound. It also keeps
  // playingLength_ above 0, which the fmod calls need.
  if (!clip || clip->Length() <= 0) return;
  playing_ = true;
  position_ = 0;
  markTime_ = Now();
  playingLength_ = clip->Length();
  AudioOutput::Backend(Scene()).Start(GetInstanceID(), *clip, Params(), markTime_);
}

void AudioSource::Stop() {
  if (!playing_) return;
  playing_ = false;
  AudioOutput::Backend(Scene()).Stop(GetInstanceID(), Now());
}

bool AudioSource::IsPlaying() const {
  if (!playing_ || !clip) return false;
  // Can turn false before Update has cleared playing_, because the position is computed at the
  // time of the call.
  return loop || RawPosition() < playingLength_;
}

float AudioSource::PlaybackPosition() const {
  if (!playing_) return 0;
  const double p = RawPosition();
  if (loop) return static_cast<float>(std::fmod(p, playingLength_));
  return static_cast<float>(std::min(p, static_cast<double>(playingLength_)));
}

VoiceParams AudioSource::Params() const {
  float gain = std::clamp(volume, 0.0f, 1.0f) * AudioOutput::ListenerGain(Scene());
  if (outputAudioMixerGroup) gain *= outputAudioMixerGroup->Gain();
  return VoiceParams{gain, pitch, loop};
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::Update() {
  if (!playing_) return;
  AudioBackend& backend = AudioOutput::Backend(Scene());
  if (!clip) {
    playing_ = false;
    backend.Stop(GetInstanceID(), Now());
    return;
  }
  const double now = Now();
  // Must come before markTime_ moves: RawPosition measures from the old mark, and the frame's
  // progress would otherwise be lost.
  position_ = RawPosition();
  markTime_ = now;
  if (loop) {
    position_ = std::fmod(position_, static_cast<double>(playingLength_));
  } else if (position_ >= playingLength_) {
    // The end fell inside the last frame: tell the backend when exactly.
    const double overshoot = Rate() > 0 ? (position_ - playingLength_) / Rate() : 0;
    playing_ = false;
    // At pitch 2, a 1 s clip found at 1.1 s ended 0.05 s ago.
    backend.Stop(GetInstanceID(), now - overshoot);
    return;
  }
  // Sent every frame so that changes of volume, pitch, group or listener reach a sound already
  // playing.
  backend.Update(GetInstanceID(), Params());
}

double AudioSource::Now() const {
  return Scene().GetClock().unscaledTime;
}

double AudioSource::RawPosition() const {
  return position_ + (Now() - markTime_) * Rate();
}

}  // namespace Engine
