#pragma once
// AudioManager: the audio switches of the settings and the music.
//
//   Setup(master, sfx, music)        — the three switches at once
//   SetMasterEnabled(on)             — enables or disables the scene's listener
//   SetMusicEnabled / SetSFXEnabled  — the group's mixer volume to 0 dB (on) or -100 dB (off)
//   PlayMusic(source)                — hard switch to a new music at full volume
//   StopCurrentMusic()               — stops and forgets the current music
//   CrossFadeMusic(source, seconds)  — fades the current music out and the new one in, at the
//                                      end of each frame; the new one is current at once
//   StopCrossFade()                  — leaves both where the fade had brought them
//
// At most one cross-fade runs: a new one, or a hard switch, cancels the running one first. A
// finished fade stops the old music and leaves the new one at its last step's volume, just
// under 1, as the music has always faded in.

#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"

namespace Vorn::Toolkit {

class AudioManager : public Engine::Component {
 public:
  static constexpr float kOnDecibels = 0;
  static constexpr float kOffDecibels = -100;

  Engine::Ref<Engine::AudioMixer> mixer;
  Engine::Ref<Engine::AudioListener> listener;
  std::string sfxVolumeParamName;
  std::string musicVolumeParamName;

  // The music playing or fading in; empty at start.
  Engine::Ref<Engine::AudioSource> currentMusicSource;

  void Setup(bool master, bool sfx, bool music);
  void SetMasterEnabled(bool on);
  void SetMusicEnabled(bool on);
  void SetSFXEnabled(bool on);

  void PlayMusic(Engine::AudioSource* source);
  void StopCurrentMusic();
  void CrossFadeMusic(Engine::AudioSource* newSource, float duration);
  void StopCrossFade();

  static void Reflect(Engine::Fields<AudioManager>& f) {
    f.Field("mixer", &AudioManager::mixer)
        .Field("listener", &AudioManager::listener)
        .Field("sfxVolumeParamName", &AudioManager::sfxVolumeParamName)
        .Field("musicVolumeParamName", &AudioManager::musicVolumeParamName);
  }

 private:
  void SetGroup(const std::string& parameter, bool on);
  Engine::Coroutine CrossFade(Engine::Ref<Engine::AudioSource> previous,
                              Engine::Ref<Engine::AudioSource> next, float duration);

  Engine::CoroutineId crossFade_ = 0;
};

}  // namespace Vorn::Toolkit
