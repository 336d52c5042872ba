/*
 * Setters act on the running game first and store second, so a change takes effect even without a
 * savedDataController, though the getters then still answer true.
 */
#include "app/app_settings.h"

#include "toolkit/vibration/vibration_manager.h"

using Vorn::Toolkit::VibrationManager;

bool AppSettings::VibrationsEnabled() {
  return savedDataController ? savedDataController->SavedData().vibrationEnabled : true;
}

void AppSettings::SetVibrationsEnabled(bool enabled) {
  VibrationManager::SetEnabled(enabled);
  if (!savedDataController) return;
  // The record has to change before SaveData, which would otherwise store the old value.
  savedDataController->SavedData().vibrationEnabled = enabled;
  savedDataController->SaveData();
}

bool AppSettings::AudioEnabled() {
  return savedDataController ? savedDataController->SavedData().audioEnabled : true;
}

void AppSettings::SetAudioEnabled(bool enabled) {
  ApplyAudio(enabled);
  if (!savedDataController) return;
  savedDataController->SavedData().audioEnabled = enabled;
  savedDataController->SaveData();
}

void AppSettings::AwakeInstance() {
  // Reads through the getters, so with no controller both settings start on; nothing is saved
  // here.
  VibrationManager::SetEnabled(VibrationsEnabled());
  ApplyAudio(AudioEnabled());
}

void AppSettings::ApplyAudio(bool enabled) {
  Vorn::Toolkit::AudioManager* manager = audioManager.Get();
  if (!manager) return;
  manager->SetSFXEnabled(enabled);
  manager->SetMusicEnabled(enabled);
}
