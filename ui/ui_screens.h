#pragma once
// The game's screens, one per phase of a level, and the HUD that stays over all of them.
//
//   UIHud       — the coin balance; not a menu, so switching screens never hides it
//   UIMainMenu  — level number and best score over the warmed-up level; StartGame, OpenSettings
//   UICoreGame  — level, score, crush gauge and section markers while the level is played
//   UIGameOver  — the lost run's score; Retry goes back to the main menu on the same level
//   UIVictory   — the cleared level, its score and the new-best badge; Continue goes on
//   UISettings  — vibration and sound toggles, the version and the privacy-consent button
//
// Every screen is filled again from the current values each time it is shown. Retry and
// Continue go through the services' interstitial, whose completion runs at once when no ad is
// shown, so neither ever waits on an ad that is not there.

#include <cstdint>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "toolkit/localization/text_wrapper.h"
#include "toolkit/ui/ui_incrementable_counter.h"
#include "ui/ui_coins.h"
#include "ui/ui_level_progression.h"
#include "ui/ui_level_sections_progression.h"
#include "ui/ui_menu.h"

enum class ScoreType : int32_t;

class UIHud : public Engine::Component {
 public:
  Engine::Ref<UICoins> uiCoins;

  void Setup(AppController& app);

  static void Reflect(Engine::Fields<UIHud>& f) { f.Field("uiCoins", &UIHud::uiCoins); }
};

class UISettings : public UIMenu {
 public:
  Engine::Ref<Vorn::Toolkit::UI::TextWrapper> version;
  Engine::Ref<Engine::Toggle> vibrationToggle;
  // The sound toggle shows the saved value on opening, as the vibration toggle does.
  Engine::Ref<Engine::Toggle> audioToggle;
  Engine::Ref<Engine::GameObject> gdprButton;

  void Show() override;
  void InitVibrate();
  void InitAudio();
  void ToggleVibrate(bool on);
  void ToggleAudio(bool on);
  void ShowGdpr();
  void GdprApplicabilityCallback(bool applicable);

  static void Reflect(Engine::Fields<UISettings>& f) {
    f.Inherit<UIMenu>()
        .Field("version", &UISettings::version)
        .Field("vibrationToggle", &UISettings::vibrationToggle)
        .Field("audioToggle", &UISettings::audioToggle)
        .Field("gdprButton", &UISettings::gdprButton)
        .Method("ToggleVibrate", &UISettings::ToggleVibrate)
        .Method("ToggleAudio", &UISettings::ToggleAudio)
        .Method("ShowGdpr", &UISettings::ShowGdpr);
  }
};

class UIMainMenu : public UIMenu {
 public:
  Engine::Ref<Vorn::Toolkit::UI::TextWrapper> version;
  Engine::Ref<Vorn::Toolkit::UI::UIIncrementableCounter> level;
  Engine::Ref<Vorn::Toolkit::UI::UIIncrementableCounter> bestScore;
  Engine::Ref<UISettings> settings;

  void Show() override;
  void Hide() override { UIMenu::Hide(); }
  void StartGame();
  void OpenSettings();

  bool BannerRequested() const { return bannerRequested_; }

  static void Reflect(Engine::Fields<UIMainMenu>& f) {
    f.Inherit<UIMenu>()
        .Field("version", &UIMainMenu::version)
        .Field("level", &UIMainMenu::level)
        .Field("bestScore", &UIMainMenu::bestScore)
        .Field("settings", &UIMainMenu::settings)
        .Method("StartGame", &UIMainMenu::StartGame)
        .Method("OpenSettings", &UIMainMenu::OpenSettings);
  }

 private:
  // The banner, once asked for, stays up behind every later visit: asking again on each
  // visit would pile up requests the services answer one by one.
  bool bannerRequested_ = false;
};

class UICoreGame : public UIMenu {
 public:
  Engine::Ref<Vorn::Toolkit::UI::UIIncrementableCounter> level;
  Engine::Ref<Vorn::Toolkit::UI::UIIncrementableCounter> score;
  Engine::Ref<UILevelProgression> progression;
  // The row of the level's section markers, whose last marker carries the next level's number;
  // may be empty. Set up with the screen and rebuilt at every start of a level.
  Engine::Ref<UILevelSectionsProgression> sections;

  void OnSetup() override;
  void Show() override;
  void OnScore(int32_t gained, Engine::Transform* from, ScoreType type);

  static void Reflect(Engine::Fields<UICoreGame>& f) {
    f.Inherit<UIMenu>()
        .Field("level", &UICoreGame::level)
        .Field("score", &UICoreGame::score)
        .Field("progression", &UICoreGame::progression)
        .Field("sections", &UICoreGame::sections);
  }
};

class UIGameOver : public UIMenu {
 public:
  Engine::Ref<Vorn::Toolkit::UI::UIIncrementableCounter> scoreCounter;
  Engine::Ref<Vorn::Toolkit::UI::UIIncrementableCounter> levelCounter;

  void Show() override;
  void Retry();
  void Quit();

  static void Reflect(Engine::Fields<UIGameOver>& f) {
    f.Inherit<UIMenu>()
        .Field("scoreCounter", &UIGameOver::scoreCounter)
        .Field("levelCounter", &UIGameOver::levelCounter)
        .Method("Retry", &UIGameOver::Retry)
        .Method("Quit", &UIGameOver::Quit);
  }
};

class UIVictory : public UIMenu {
 public:
  Engine::Ref<Vorn::Toolkit::UI::UIIncrementableCounter> scoreCounter;
  Engine::Ref<Vorn::Toolkit::UI::UIIncrementableCounter> levelCounter;
  Engine::Ref<Engine::GameObject> best;

  void Show() override;
  void Continue();
  void Quit();

  static void Reflect(Engine::Fields<UIVictory>& f) {
    f.Inherit<UIMenu>()
        .Field("scoreCounter", &UIVictory::scoreCounter)
        .Field("levelCounter", &UIVictory::levelCounter)
        .Field("best", &UIVictory::best)
        .Method("Continue", &UIVictory::Continue)
        .Method("Quit", &UIVictory::Quit);
  }
};
