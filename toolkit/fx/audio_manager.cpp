/*
 * Drives the sound switches and the hand-over between music sources. currentMusicSource and
 * crossFade_ are shared by the hard switch and the fade, so both cancel a running fade before they
 * touch the current source.
 */
#include "toolkit/fx/audio_manager.h"

namespace Vorn::Toolkit {

void AudioManager::Setup(bool master, bool sfx, bool music) {
  SetMasterEnabled(master);
  SetMusicEnabled(music);
  SetSFXEnabled(sfx);
}

void AudioManager::SetMasterEnabled(bool on) {
  if (listener) listener->SetEnabled(on);
}

void AudioManager::SetMusicEnabled(bool on) {
  SetGroup(musicVolumeParamName, on);
}

void AudioManager::SetSFXEnabled(bool on) {
  SetGroup(sfxVolumeParamName, on);
}

void AudioManager::SetGroup(const std::string& parameter, bool on) {
  if (!mixer) {
    Engine::Log::Warning("AudioManager has no mixer: the sound switches do nothing", this);
    return;
  }
  if (!mixer->SetFloat(parameter, on ? kOnDecibels : kOffDecibels))
    Engine::Log::Warning("The audio mixer exposes no parameter \"" + parameter + "\"", this);
}

void AudioManager::PlayMusic(Engine::AudioSource* source) {
  StopCrossFade();
  // Comes before the null test, so PlayMusic with null silences the music.
  StopCurrentMusic();
  if (!source) return;
  // An interrupted fade may have left this source at a partial volume.
  source->volume = 1;
  source->Play();
  currentMusicSource = source;
}

void AudioManager::StopCurrentMusic() {
  if (currentMusicSource) currentMusicSource->Stop();
  currentMusicSource = nullptr;
}

void AudioManager::CrossFadeMusic(Engine::AudioSource* newSource, float duration) {
  StopCrossFade();
  // Saved before currentMusicSource is overwritten, since the coroutine still has to fade and stop
  // the old source.
  Engine::Ref<Engine::AudioSource> previous = currentMusicSource;
  currentMusicSource = newSource;
  crossFade_ = StartCoroutine(CrossFade(previous, newSource, duration));
}

void AudioManager::StopCrossFade() {
  if (crossFade_ != 0) StopCoroutine(crossFade_);
  crossFade_ = 0;
}

Engine::Coroutine AudioManager::CrossFade(Engine::Ref<Engine::AudioSource> previous,
                                          Engine::Ref<Engine::AudioSource> next, float duration) {
  if (next) next->Play();
  float t = 0;
  // With a duration of 2 and t at 0.5, the old music is at 0.75 and the new at 0.25. A duration of
  // 0 or less skips the loop, so nothing is divided by it and the new source keeps the volume it
  // had.
  while (t < duration) {
    if (previous) previous->volume = 1 - t / duration;
    if (next) next->volume = t / duration;
    co_await Engine::WaitForEndOfFrame{};
    t += Engine::Time::DeltaTime();
  }
  if (previous) previous->Stop();
  // Marks that no fade is running, so a later StopCrossFade does not stop a finished coroutine.
  crossFade_ = 0;
}

}  // namespace Vorn::Toolkit
