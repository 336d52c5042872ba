#pragma once
// AppController: ties a run of the game to the player's saved record.
//
// It decides which level is played next, advances the saved level index on a win, keeps the best
// score and the coin balance (every coin is banked and saved the moment it is won), and tells
// the screens through its event lists. Before its first frame it calls Quit, which shows the menu
// over the warmed-up saved level.
//
// "Inside the authoring editor" is our development build (TILTCRUSH_DEVELOPMENT, on by default;
// the release preset turns it off): only there do the keys R (restart), Q (quit to menu) and U
// (next level) act. needRestart works in every build.

#include <cstdint>

#include "app/saved_data.h"
#include "engine/engine.h"

class CoreController;

class AppController : public Engine::Component {
 public:
  Engine::Ref<CoreController> coreGame;
  Engine::Ref<::SavedDataController> savedDataController;

  Engine::Event<> onGameExited;
  Engine::Event<> onCurrenciesChanged;
  Engine::Event<> onLevelChanged;
  Engine::Event<> onLevelCleared;
  Engine::Event<> onBestScoreChanged;

  bool needRestart = false;

  void Quit();
  void Restart();
  void Go();
  void OnGameStarted() {}
  void OnGameEnded();
  void OnGameOver();
  void RegisterBestScore();
  int64_t GetBestScore();
  // The saved index held to 0..kMaxLevelIdx: a hand-edited or hostile file may hold any count,
  // and the index must neither go negative in play nor overflow where the next level's number
  // (index + 2) is shown. Clearing a level at the last index stays there.
  int64_t GetPlayerLevel();
  static constexpr int64_t kMaxLevelIdx = INT64_MAX - 2;
  void OnWinCurrency(int32_t count, Engine::Transform* from);
  void WinCurrencies(int32_t count);
  int64_t GetCurrencies();
  void ResetData();
  void DebugNextLevel();
  void DebugRich();
  void DebugPoor();

  void Awake() override;
  void Start() override { Quit(); }
  void Update() override;

  static void Reflect(Engine::Fields<AppController>& f);

 private:
  void AdvanceLevel();
  SavedDataInventory* Inventory();
  void Save();
};
