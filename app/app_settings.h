#pragma once
// AppSettings: the one front end of the player's two settings, vibration and audio. It applies
// them at creation, from the saved record, and writes every change to the record at once.
//
// The audio setting drives the scene's AudioManager: off silences the music and sound-effect
// groups of the mixer, on brings them back to full volume. The listener, the manager's master
// switch, is not the player's to turn off. Without an audioManager the setting is only stored.

#include "app/saved_data.h"
#include "toolkit/fx/audio_manager.h"
#include "toolkit/pooling/unique_instance.h"

class AppSettings : public Vorn::Toolkit::UniqueInstance<AppSettings> {
 public:
  Engine::Ref<::SavedDataController> savedDataController;
  Engine::Ref<Vorn::Toolkit::AudioManager> audioManager;

  bool VibrationsEnabled();
  void SetVibrationsEnabled(bool enabled);
  bool AudioEnabled();
  void SetAudioEnabled(bool enabled);

  void AwakeInstance() override;

  static void Reflect(Engine::Fields<AppSettings>& f) {
    f.Field("savedDataController", &AppSettings::savedDataController)
        .Field("audioManager", &AppSettings::audioManager);
  }

 private:
  void ApplyAudio(bool enabled);
};
