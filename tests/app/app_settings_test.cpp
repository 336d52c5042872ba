/*
 * Checks how the audio setting travels between the saved record, AppSettings, an AudioManager and
 * the mixer's parameters. One fixture assembles a small scene by hand over its own mixer and a
 * temporary folder, the other starts the game scene and reads the mixer asset from the database.
 * Tests save or switch the setting, then compare mixer levels with the manager's on and off
 * decibels. A saved file has to be written before the launch, because the setting is applied while
 * the scene starts.
 */
#include "app/app_settings.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/platform.h"
#include "integration/game_fixture.h"
#include "support/temp_dir.h"
#include "toolkit/fx/audio_manager.h"

namespace {

using Vorn::Toolkit::AudioManager;

constexpr float kOn = AudioManager::kOnDecibels;
constexpr float kOff = AudioManager::kOffDecibels;

// The settings, the saved record and an audio manager over a mixer of our own, put together
// while inactive so that AppSettings wakes up with its references set, as it does in a scene.
class AppSettingsAudioTest : public testing::Test {
 protected:
  void SetUp() override {
    Engine::Platform::SetPersistentDataPath(dir.Path());
    // The tests later expect this same 5 from a parameter that nothing has set, such as Master.
    mixer.parameters = {{"Music", 5}, {"SFX", 5}, {"Master", 5}};
  }
  // Writes raw text instead of calling the save code, so the launch reads a file it did not
  // produce. The temporary stream closes at the end of the statement, which makes the file
  // complete on return.
  void WriteSaved(bool audioEnabled) const {
    std::ofstream(dir.File("savedData.json"), std::ios::binary)
        << R"({"inventory":{"keys":[],"values":[]},"vibrationEnabled":true,"audioEnabled":)"
        << (audioEnabled ? "true" : "false") << "}";
  }
  std::string SavedText() const {
    std::string text;
    Engine::Files::ReadAllText(dir.File("savedData.json"), text);
    return text;
  }
  AppSettings& Launch(Engine::Scene& scene, bool withAudioManager = true) {
    Engine::GameObject& app = scene.CreateGameObject("App");
    app.SetActive(false);
    auto& saved = app.AddComponent<SavedDataController>();
    Engine::GameObject& camera = scene.CreateGameObject("Camera", &app.Transform());
    listener = &camera.AddComponent<Engine::AudioListener>();
    auto& manager = app.AddComponent<AudioManager>();
    manager.mixer = &mixer;
    manager.listener = listener;
    manager.musicVolumeParamName = "Music";
    manager.sfxVolumeParamName = "SFX";
    auto& settings = app.AddComponent<AppSettings>();
    settings.savedDataController = &saved;
    // The manager component exists either way; leaving only this reference unset is what the test
    // without a manager relies on.
    if (withAudioManager) settings.audioManager = &manager;
    app.SetActive(true);
    return settings;
  }
  float Get(const char* parameter) const {
    float value = 0;
    EXPECT_TRUE(mixer.GetFloat(parameter, value)) << parameter;
    return value;
  }

  TestSupport::TempDir dir;
  Engine::AudioMixer mixer;
  Engine::AudioListener* listener = nullptr;
};

TEST_F(AppSettingsAudioTest, StartUpAppliesTheSavedSetting) {
  struct Case {
    bool saved;
    float decibels;
  };
  for (const Case c : {Case{false, kOff}, Case{true, kOn}}) {
    WriteSaved(c.saved);
    // The mixer outlives each launch, so without this reset the second round would start from the
    // levels the first one left.
    mixer.parameters = {{"Music", 5}, {"SFX", 5}, {"Master", 5}};
    Engine::Scene launch;  // every launch is a new scene over the same file
    AppSettings& settings = Launch(launch);
    EXPECT_EQ(settings.AudioEnabled(), c.saved);
    EXPECT_EQ(Get("SFX"), c.decibels) << c.saved;
    EXPECT_EQ(Get("Music"), c.decibels) << c.saved;
    EXPECT_EQ(Get("Master"), 5);  // the master volume is nobody's setting
  }
}

TEST_F(AppSettingsAudioTest, SwitchingSilencesTheGroupsAndSavesButLeavesTheListener) {
  Engine::Scene scene;
  AppSettings& settings = Launch(scene);
  settings.SetAudioEnabled(false);
  EXPECT_EQ(Get("SFX"), kOff);
  EXPECT_EQ(Get("Music"), kOff);
  EXPECT_TRUE(listener->Enabled());
  // SetAudioEnabled saves by itself: no test code calls SaveData, and the other members hold their
  // first-launch values.
  EXPECT_EQ(SavedText(), R"({"inventory":{"keys":[],"values":[]},)"
                         R"("vibrationEnabled":true,"audioEnabled":false})");
  settings.SetAudioEnabled(true);
  EXPECT_EQ(Get("SFX"), kOn);
  EXPECT_EQ(Get("Music"), kOn);
  EXPECT_TRUE(settings.AudioEnabled());
}

TEST_F(AppSettingsAudioTest, WithoutAnAudioManagerTheSettingIsOnlyStored) {
  WriteSaved(false);
  Engine::LogCapture capture;
  Engine::Scene scene;
  AppSettings& settings = Launch(scene, /*withAudioManager=*/false);
  settings.SetAudioEnabled(true);
  EXPECT_EQ(Get("SFX"), 5);
  EXPECT_TRUE(settings.AudioEnabled());
  EXPECT_EQ(capture.CountLevel(Engine::LogLevel::Warning), 0);
}

// The shipped scene: the settings reach the shipped mixer, and a saved "off" holds after a
// relaunch even when something turned the mixer back up in between.
class AppSettingsGameTest : public TestSupport::GameFixture {
 protected:
  // Relies on the database handing out the same mixer the scene uses; a separate copy would not
  // follow SetAudioEnabled.
  float Shipped(const char* parameter) {
    auto* mixer = Db().Load<Engine::AudioMixer>("audio/Mixer");
    float value = 1;
    EXPECT_TRUE(mixer && mixer->GetFloat(parameter, value)) << parameter;
    return value;
  }
  Engine::ScriptedTouches touches;
};

TEST_F(AppSettingsGameTest, TheGameScenesMixerFollowsTheSavedSetting) {
  Start(touches);
  ASSERT_NE(AppSettings::Instance(), nullptr);
  ASSERT_TRUE(AppSettings::Instance()->audioManager);
  EXPECT_EQ(Shipped("SFXVolume"), kOn);
  AppSettings::Instance()->SetAudioEnabled(false);
  EXPECT_EQ(Shipped("SFXVolume"), kOff);
  EXPECT_EQ(Shipped("MusicVolume"), kOff);

  // Turns the effects back up behind the settings' back, so the off level after the second Start
  // can only come from applying the saved false again.
  Db().Load<Engine::AudioMixer>("audio/Mixer")->SetFloat("SFXVolume", kOn);
  Start(touches);
  EXPECT_EQ(Shipped("SFXVolume"), kOff);
  AppSettings::Instance()->SetAudioEnabled(true);
  EXPECT_EQ(Shipped("SFXVolume"), kOn);
  EXPECT_EQ(Shipped("MusicVolume"), kOn);
}

}  // namespace
