/*
 * Fills each screen from the app controller when it is shown and passes button presses on to the
 * controller, the settings or the ad services. During play the score follows an event instead:
 * OnSetup subscribes, and the handler rereads the run's total. The screens keep no copy of level
 * or score, so the controller must be up to date before Show runs.
 */
#include "ui/ui_screens.h"

#include "actors/score_controller.h"
#include "app/app_settings.h"
#include "gameflow/core_controller.h"
#include "services/tavo.h"
#include "toolkit/ui/version_data.h"

namespace {

std::string LongVersionName() {
  const Vorn::Toolkit::VersionData* data = Vorn::Toolkit::VersionUtils::GetVersionData();
  return data ? data->GetVersionLongName() : std::string();
}

// Falls back to 0 while there is no core game or no score controller, so the end screens can call
// it unguarded.
int64_t RunScore(AppController& app) {
  return app.coreGame && app.coreGame->scoreController ? app.coreGame->scoreController->Score() : 0;
}

}  // namespace

void UIHud::Setup(AppController& app) {
  if (uiCoins) uiCoins->Setup(app);
}

void UIMainMenu::Show() {
  UIMenu::Show();
  if (version) version->SetText(LongVersionName());
  if (bestScore) bestScore->Init(appController->GetBestScore());
  // The stored level counts from zero: index 4 is shown as level 5.
  if (level) level->Init(appController->GetPlayerLevel() + 1);
  if (!bannerRequested_) {
    bannerRequested_ = true;
    VORN::MetaTavo::Instance().ShowBanner();
  }
}

void UIMainMenu::StartGame() {
  if (appController && appController->coreGame) appController->coreGame->Go();
}

void UIMainMenu::OpenSettings() {
  if (settings) settings->Show();
}

// Needs the core game and its score controller to exist already. Subscribing here rather than in
// Show keeps repeated visits from adding handlers.
void UICoreGame::OnSetup() {
  appController->coreGame->scoreController->onScore.Add(this, &UICoreGame::OnScore);
  progression->Setup(*appController);
  if (sections) sections->Setup(*appController);
}

void UICoreGame::Show() {
  UIMenu::Show();
  level->SetTargetValue(appController->GetPlayerLevel() + 1);
  score->Init(0);
  progression->Reset();
  // The level is warmed up by now: its sections are the ones to mark.
  if (sections) sections->InitSections();
}

// The event's arguments are ignored: taking the whole total as target means the counter cannot
// drift from the real score.
void UICoreGame::OnScore(int32_t, Engine::Transform*, ScoreType) {
  score->SetTargetValue(RunScore(*appController));
}

void UIGameOver::Show() {
  UIMenu::Show();
  if (scoreCounter) {
    scoreCounter->Init(0);
    scoreCounter->SetTargetValue(RunScore(*appController));
  }
  if (levelCounter) levelCounter->Init(appController->GetPlayerLevel() + 1);
}

void UIGameOver::Retry() {
  // The completion may run after this screen is gone, so it holds a Ref and checks it instead of
  // capturing a bare pointer.
  VORN::MetaTavo::Instance().ShowInterstitial([self = Engine::Ref<UIGameOver>(this)] {
    if (UIGameOver* screen = self.Get()) screen->Quit();
  });
}

void UIGameOver::Quit() {
  appController->Quit();
}

void UIVictory::Show() {
  UIMenu::Show();
  const int64_t score = RunScore(*appController);
  if (scoreCounter) {
    scoreCounter->Init(0);
    scoreCounter->SetTargetValue(score);
  }
  // The level index has already moved on to the next level: its number is the one cleared.
  if (levelCounter) levelCounter->Init(appController->GetPlayerLevel());
  // A tie counts too: 120 points against a stored best of 120 shows the badge.
  if (best) best->SetActive(score >= appController->GetBestScore());
}

void UIVictory::Continue() {
  VORN::MetaTavo::Instance().ShowInterstitial([self = Engine::Ref<UIVictory>(this)] {
    if (UIVictory* screen = self.Get()) screen->Quit();
  });
}

void UIVictory::Quit() {
  appController->Quit();
  Hide();
}

void UISettings::Show() {
  UIMenu::Show();
  InitVibrate();
  InitAudio();
  if (version) version->SetText(LongVersionName());
  // The consent button changes only when the answer arrives, through GdprApplicabilityCallback.
  VORN::MetaTavo::Instance().RequestGdprApplicability([self = Engine::Ref<UISettings>(this)](bool applies) {
    if (UISettings* screen = self.Get()) screen->GdprApplicabilityCallback(applies);
  });
}

// Without notifying: showing the saved value is no change of the setting.
void UISettings::InitVibrate() {
  if (vibrationToggle) vibrationToggle->SetIsOnWithoutNotify(AppSettings::Instance()->VibrationsEnabled());
}

void UISettings::InitAudio() {
  if (audioToggle) audioToggle->SetIsOnWithoutNotify(AppSettings::Instance()->AudioEnabled());
}

void UISettings::ToggleVibrate(bool on) {
  AppSettings::Instance()->SetVibrationsEnabled(on);
}

void UISettings::ToggleAudio(bool on) {
  AppSettings::Instance()->SetAudioEnabled(on);
}

void UISettings::ShowGdpr() {
  VORN::MetaTavo::Instance().ShowGDPRSettings();
}

void UISettings::GdprApplicabilityCallback(bool applicable) {
  gdprButton->SetActive(applicable);
}
