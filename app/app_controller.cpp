/*
 * Links the level flow to the saved record: core game events arrive in handlers that update the
 * inventory, save it and then notify listeners. Awake subscribes before Start runs Quit, so the
 * handlers are in place for the first warm-up. Quit warms up the saved level without starting it,
 * Go starts play, and Restart does both in that order. Without a savedDataController, the getters
 * give 0 and inventory writes are skipped.
 */
#include "app/app_controller.h"

#include <algorithm>

#include "engine/application.h"
#include "engine/input.h"
#include "engine/physics/physics.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "gameflow/core_controller.h"

void AppController::Reflect(Engine::Fields<AppController>& f) {
  f.Field("coreGame", &AppController::coreGame)
      .Field("savedDataController", &AppController::savedDataController);
}

void AppController::Awake() {
  Engine::Application::SetTargetFrameRate(60);
  Engine::Physics::SetAutoSyncTransforms(false);
  CoreController* core = coreGame.Get();
  if (!core) return;
  core->onGameStarted.Add(this, &AppController::OnGameStarted);
  core->onGameOver.Add(this, &AppController::OnGameOver);
  core->onGameWon.Add(this, &AppController::OnGameEnded);
  core->currenciesController.onWinCurrencies.Add(this, &AppController::OnWinCurrency);
  // A section's test command asks for a restart through the scene, not through this layer. The
  // scene outlives this controller, so its handler holds the controller weakly.
  Section::SetTestHandler(Scene(), [self = Engine::Ref<AppController>(this)](Section& section) {
    AppController* app = self.Get();
    if (!app) return;
    // The forced list holds just this section. The flag leaves the restart to the next Update
    // instead of running it inside the section's own command.
    if (app->coreGame) app->coreGame->debugForcedLevel = {&section};
    app->needRestart = true;
  });
}

void AppController::Update() {
  using Engine::Input;
  using Engine::Key;
  const bool development = Engine::Platform::IsDevelopmentBuild();
  if (development && Input::GetKeyDown(Key::R)) needRestart = true;
  // Several requests made before this point in a frame lead to a single restart.
  if (needRestart) {
    Restart();
    needRestart = false;
  }
  if (development && Input::GetKeyDown(Key::Q)) Quit();
  if (development && Input::GetKeyDown(Key::U)) DebugNextLevel();
}

SavedDataInventory* AppController::Inventory() {
  return savedDataController ? &savedDataController->SavedData().inventory : nullptr;
}

void AppController::Save() {
  if (savedDataController) savedDataController->SaveData();
}

void AppController::Quit() {
  onGameExited.Invoke();
  if (coreGame) coreGame->Warmup(GetPlayerLevel());
}

void AppController::Restart() {
  Quit();
  if (coreGame) coreGame->Go();
}

void AppController::Go() {
  if (coreGame) coreGame->Go();
}

// The level advances and is saved before onLevelCleared, so listeners that ask for the player
// level get the next one. Save is called here as well because RegisterBestScore saves only when
// the record is beaten.
void AppController::OnGameEnded() {
  AdvanceLevel();
  RegisterBestScore();
  Save();
  onLevelCleared.Invoke();
}

void AppController::OnGameOver() {
  RegisterBestScore();
}

void AppController::RegisterBestScore() {
  if (!coreGame || !coreGame->scoreController) return;
  const int64_t score = coreGame->scoreController->Score();
  // A tie is not a record: with a best of 500, a score of 500 stops here and 501 is stored.
  if (GetBestScore() >= score) return;
  if (SavedDataInventory* inv = Inventory()) inv->SetCount(SavedDataTUType::BEST_SCORE_DEFAULT, score);
  Save();
  onBestScoreChanged.Invoke();
}

int64_t AppController::GetBestScore() {
  SavedDataInventory* inv = Inventory();
  return inv ? inv->GetCount(SavedDataTUType::BEST_SCORE_DEFAULT) : 0;
}

int64_t AppController::GetPlayerLevel() {
  SavedDataInventory* inv = Inventory();
  return inv ? std::clamp<int64_t>(inv->GetCount(SavedDataTUType::LEVEL_IDX), 0, kMaxLevelIdx) : 0;
}

// The addition cannot overflow: at the last index, INT64_MAX - 2, it gives INT64_MAX - 1, and the
// min brings it back.
void AppController::AdvanceLevel() {
  if (SavedDataInventory* inv = Inventory())
    inv->SetCount(SavedDataTUType::LEVEL_IDX, std::min(GetPlayerLevel() + 1, kMaxLevelIdx));
}

void AppController::OnWinCurrency(int32_t count, Engine::Transform* /*from*/) {
  WinCurrencies(count);
}

void AppController::WinCurrencies(int32_t count) {
  if (SavedDataInventory* inv = Inventory()) inv->AddReward(SavedDataTUType::CURRENCY, count);
  Save();
  onCurrenciesChanged.Invoke();
}

int64_t AppController::GetCurrencies() {
  SavedDataInventory* inv = Inventory();
  return inv ? inv->GetCount(SavedDataTUType::CURRENCY) : 0;
}

// Quit comes last so that its warm-up reads the level after the reset.
void AppController::ResetData() {
  Engine::PlayerPrefs::DeleteAll();
  if (savedDataController) savedDataController->ResetData();
  onCurrenciesChanged.Invoke();
  onLevelChanged.Invoke();
  Quit();
}

// Moves on without a win: the best score is not checked and onLevelCleared stays silent. From
// saved level 4 it stores 5, and Quit then warms up 5.
void AppController::DebugNextLevel() {
  AdvanceLevel();
  Save();
  onLevelChanged.Invoke();
  Quit();
}

void AppController::DebugRich() {
  if (SavedDataInventory* inv = Inventory()) inv->AddReward(SavedDataTUType::CURRENCY, 100000);
  Save();
  onCurrenciesChanged.Invoke();
}

void AppController::DebugPoor() {
  if (SavedDataInventory* inv = Inventory()) inv->SetCount(SavedDataTUType::CURRENCY, 0);
  Save();
  onCurrenciesChanged.Invoke();
}
