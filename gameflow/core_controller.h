#pragma once
// CoreController: runs one game, one level of the chain, from its preparation to victory or
// game over.
//
// Commands: Warmup(levelIdx) builds the level (sections from the seeded generator, the player,
// the crowd, the camera) and Go starts play; Win, GameOver, EndSection, NextSection, OnHitTarget
// and OnAiDie come from the player, the crowd and scene content. Progress goes out through six
// event lists (onWarmup, onGameStarted, onGameWon, onGameOver, onSectionCompleted,
// onSectionChanged), raised synchronously and re-entrantly, possibly from inside a contact.
//
// The seed rule: warming up the level index just played (after a game over) reuses its seed
// while the progression's replaySameLevelsAfterGameOver is set, so the level is rebuilt
// identically: same templates, same order, same mirroring.
//
// Our choices where the rules are open:
//   - A level whose template list is empty cannot be played: the warm-up logs an error and
//     stops after the clean-up (no section, no player, no onWarmup).
//   - A section change makes the next section playable: its tilting level gets the player, the
//     player is put at its start, its crowd is spawned, and the old section's characters leave
//     the registry.
//   - Every section of a level is played: the last character of a section before the level's
//     last ends that section (EndSection, then the next section) instead of winning; the last
//     section's last character wins. A level of one section wins as before.
//   - A game lost stays lost: a late kill after the ball's death (a bomb's pending push) counts
//     but does not win.
//   - SetRandomSeed lets tools (the launcher's --seed, tests) replace the time-based seed.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "actors/score_controller.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "gameflow/core_behaviour.h"
#include "gameflow/core_def.h"
#include "gameflow/section.h"
#include "toolkit/fsm/finite_state_machine.h"
#include "toolkit/fsm/state_base.h"

class CamController;
class IInputsListener;
class Player;

class GameStateType : public Vorn::Toolkit::FSM::StateBase<GameStateType> {
 public:
  std::function<IInputsListener*()> getInputsListenerFunc;
};

class CoreController : public CoreBehaviour {
 public:
  CoreController();

  Engine::Ref<::CoreDef> def;
  Engine::Ref<CamController> cam;
  Engine::Ref<ScoreController> scoreController;

  Engine::Event<> onWarmup;
  Engine::Event<> onGameStarted;
  Engine::Event<> onGameWon;
  Engine::Event<> onGameOver;
  Engine::Event<> onSectionCompleted;
  Engine::Event<> onSectionChanged;

  // Sections are kept as weak references to templates: an instance is destroyed with its level.
  std::vector<Engine::Ref<Section>> debugForcedLevel;
  CoreCurrenciesController currenciesController;
  Vorn::Toolkit::FSM::FiniteStateMachine<GameStateType> GameStateMachine;
  GameStateType GS_WARMUP, GS_STARTED, GS_SECTION_ENDING, GS_SECTION_TRANSTION, GS_WON, GS_GAME_OVER;

  Section* CurrentSection() const { return currentSection_.Get(); }
  int32_t CurrentSectionIndex() const { return currentSectionIndex_; }
  int64_t CurrentLevelIdx() const { return currentLevelIdx_; }
  Player* CurrentPlayer() const { return currentPlayer_.Get(); }
  int32_t AiToKill() const { return aiToKill_; }
  int32_t AiKilled() const { return aiKilled_; }
  const std::vector<Engine::Ref<Section>>& CurrentLevelPrefabs() const { return currentLevelPrefabs; }
  int32_t CurrentSeed() const { return currentSeed; }
  Engine::Transform* DynamicCont() const { return dynamicCont.Get(); }

  void Warmup(int64_t levelIdx);
  void Go();
  void Win();
  void GameOver();
  void EndSection();
  void NextSection();
  void OnHitTarget(Engine::Component& target);
  void OnAiDie();
  IInputsListener* GetCurrentInputsListener() const;
  void SetRandomSeed(int32_t seed);

  void Awake() override;
  void Update() override { GameStateMachine.Update(); }

  static void Reflect(Engine::Fields<CoreController>& f);

 private:
  void EnterWarmup();
  void Cleanup();
  void GenerateLevel();
  void CreateCurrentSection();
  Section* CreateSection(Section& sectionTemplate);
  void CreatePlayer();
  void CreateAis();
  void PlaceAndBindPlayer();
  void EnterGame();
  IInputsListener* GameGetInputsListener() const;
  void UpdateSectionEnding();
  void EnterSectionTransition();
  void UpdateSectionTransition();
  void EnterWon();
  void EnterGameOver();

  Engine::Ref<Engine::Transform> dynamicCont;
  Engine::Ref<Section> currentSection_;
  Engine::Ref<Player> currentPlayer_;
  int32_t currentSectionIndex_ = 0;
  int64_t currentLevelIdx_ = 0;
  int32_t aiToKill_ = 0;
  int32_t aiKilled_ = 0;
  std::vector<Engine::Ref<Section>> currentLevelPrefabs;
  std::optional<std::vector<Engine::Ref<Section>>> previousSectionsToRemove;
  Engine::SeededRandom random;
  int32_t currentSeed = 0;
};
