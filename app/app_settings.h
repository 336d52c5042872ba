#pragma once
// AppSettings: the one front end of the player's two settings, vibration and audio. It applies
// them at creation and writes every change to the saved record at once.
//
// Until the game has sound there is no audio manager to drive: the audio setting is only stored.

#include "app/saved_data.h"
#include "toolkit/pooling/unique_instance.h"

class AppSettings : public Vorn::Toolkit::UniqueInstance<AppSettings> {
 public:
  Engine::Ref<::SavedDataController> savedDataController;

  bool VibrationsEnabled();
  void SetVibrationsEnabled(bool enabled);
  bool AudioEnabled();
  void SetAudioEnabled(bool enabled);

  void AwakeInstance() override;

  static void Reflect(Engine::Fields<AppSettings>& f) {
    f.Field("savedDataController", &AppSettings::savedDataController);
  }
};
