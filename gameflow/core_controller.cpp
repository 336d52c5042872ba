/*
 * Runs a game from warmup to win or game over by hooking the controller's methods into the states
 * of GameStateMachine. Warmup picks a seed and enters GS_WARMUP, whose start action clears the old
 * level, draws a list of section templates and builds the first section, the player and the crowd.
 * Play then loops through GS_STARTED, GS_SECTION_ENDING and GS_SECTION_TRANSTION, each pass
 * replacing the section while the player object stays. The random stream, the template list and
 * the section index are shared by all these steps, so their order decides what level comes out.
 */
#include "gameflow/core_controller.h"

#include <limits>

#include "actors/ai.h"
#include "actors/ai_spawner.h"
#include "actors/player.h"
#include "actors/rotating_level.h"
#include "ambiance/ambiance_controller.h"
#include "engine/assert.h"
#include "gameflow/cam_controller.h"
#include "gameflow/level_generator.h"
#include "toolkit/pooling/pools_manager.h"
#include "toolkit/random/random_extensions.h"

using Vorn::Toolkit::PoolsManager;
using Vorn::Toolkit::RandomExtensions;

namespace {
// Half the most negative float: far from everything, and still finite when scaled or moved.
constexpr float kFarAway = -1.7014117e38f;

// Moves before switching off, so the object is both out of reach and inactive. Code that still
// points at a parked section, as Abyss does, has to check for activity before using its position.
void Park(Engine::GameObject& go) {
  go.Transform().SetPosition(Engine::Vector3(kFarAway));
  go.SetActive(false);
}

// The templates still alive behind a list of sections; an instance stands for its template.
std::vector<Section*> Templates(const std::vector<Engine::Ref<Section>>& sections) {
  // Refs whose section is gone, and sections without a template, are dropped, so the result can be
  // shorter than the input and holds no nulls.
  std::vector<Section*> result;
  result.reserve(sections.size());
  for (const Engine::Ref<Section>& ref : sections)
    if (Section* section = ref.Get())
      if (Section* t = section->Template()) result.push_back(t);
  return result;
}
}  // namespace

CoreController::CoreController() : random(Engine::SeededRandom::FromTime()) {}

void CoreController::Reflect(Engine::Fields<CoreController>& f) {
  f.Field("def", &CoreController::def)
      .Field("cam", &CoreController::cam)
      .Field("scoreController", &CoreController::scoreController)
      .Field("dynamicCont", &CoreController::dynamicCont);
}

void CoreController::Awake() {
  // The states only get their behaviour here, so Awake has to run before the first Warmup or Go.
  GS_WARMUP.startAction = [this] { EnterWarmup(); };
  GS_STARTED.startAction = [this] { EnterGame(); };
  GS_STARTED.updateAction = [] {};
  GS_STARTED.getInputsListenerFunc = [this] { return GameGetInputsListener(); };
  GS_SECTION_ENDING.updateAction = [this] { UpdateSectionEnding(); };
  GS_SECTION_TRANSTION.startAction = [this] { EnterSectionTransition(); };
  GS_SECTION_TRANSTION.updateAction = [this] { UpdateSectionTransition(); };
  GS_WON.startAction = [this] { EnterWon(); };
  GS_GAME_OVER.startAction = [this] { EnterGameOver(); };
  currenciesController.Setup(def ? &def->currencies : nullptr);
  currentSeed = random.Next();
}

// Makes a run repeatable: the same seed followed by the same calls gives the same levels, because
// each new level's seed is drawn from the stream the previous level left behind.
void CoreController::SetRandomSeed(int32_t seed) {
  random = Engine::SeededRandom(seed);
  currentSeed = random.Next();
}

void CoreController::Warmup(int64_t levelIdx) {
  const ProgressionDef* progression = def ? def->GetProgression() : nullptr;
  int32_t seed = 0;
  // A different level draws a new seed. The same level again is a retry: with
  // replaySameLevelsAfterGameOver it reuses currentSeed, otherwise it draws afresh. A retry leaves
  // previousSectionsToRemove alone, so the generator avoids the same sections as on the first try.
  if (levelIdx != currentLevelIdx_) {
    // currentLevelPrefabs still holds the level just left; GenerateLevel clears it later, so the
    // copy must be taken here.
    if (progression && progression->removePreviousSectionsForNextGame)
      previousSectionsToRemove = currentLevelPrefabs;
    else
      previousSectionsToRemove.reset();
    seed = random.Next();
    currentSeed = seed;
  } else if (progression && progression->replaySameLevelsAfterGameOver) {
    seed = currentSeed;
  } else {
    seed = random.Next();
    currentSeed = seed;
  }
  // Restarting the stream from the level's own seed is what makes a replay exact: section choice
  // and mirroring both draw from it, in the same order.
  random = Engine::SeededRandom(seed);
  currentLevelIdx_ = levelIdx;
  GameStateMachine.SetState(&GS_WARMUP);
}

void CoreController::Go() {
  onGameStarted.Invoke();
  GameStateMachine.SetState(&GS_STARTED);
}

void CoreController::Win() {
  GameStateMachine.SetState(&GS_WON);
}
void CoreController::GameOver() {
  GameStateMachine.SetState(&GS_GAME_OVER);
}

// The state changes first, so listeners of onSectionCompleted already find the controller in
// GS_SECTION_ENDING.
void CoreController::EndSection() {
  GameStateMachine.SetState(&GS_SECTION_ENDING);
  onSectionCompleted.Invoke();
}

void CoreController::NextSection() {
  GameStateMachine.SetState(&GS_SECTION_TRANSTION);
}

// Awake gives a listener function to GS_STARTED alone, so in the other states this returns null
// and the board gets no input from here.
IInputsListener* CoreController::GetCurrentInputsListener() const {
  const GameStateType* state = GameStateMachine.CurrentState();
  return state && state->getInputsListenerFunc ? state->getInputsListenerFunc() : nullptr;
}

void CoreController::EnterWarmup() {
  Cleanup();
  // The player's ambiance is re-applied at every level, never on fire.
  if (Ambiance::AmbianceController* ambiance = Ambiance::AmbianceController::Instance())
    ambiance->SetLevelIdx(static_cast<int32_t>(currentLevelIdx_), false, true);
  GenerateLevel();
  // Leaves no section and no player, and skips onWarmup. The methods that use either pointer test
  // it for null.
  if (currentLevelPrefabs.empty()) {
    // About the designers' data, not this object: the asset check names the asset's file.
    const Engine::Object* about = def && def->GetProgression()
                                      ? static_cast<const Engine::Object*>(def->GetProgression())
                                      : static_cast<const Engine::Object*>(def.Get());
    Engine::Log::Error("Level " + std::to_string(currentLevelIdx_ + 1) +
                           " has no section to play: check the progression's bands and sections",
                       about ? about : this);
    currentSection_ = nullptr;
    currentPlayer_ = nullptr;
    return;
  }
  CreateCurrentSection();
  CreatePlayer();
  // The camera frames the board before the crowd stands on it: framing walks the section, and
  // the crowd would be most of the walk.
  if (cam) cam->Setup(CurrentPlayer(), CurrentSection());
  CreateAis();
  onWarmup.Invoke();
}

void CoreController::Cleanup() {
  aiKilled_ = 0;
  if (scoreController) scoreController->Reset();
  currenciesController.Reset();
  Engine::Transform* cont = dynamicCont.Get();
  // The crowd goes back to the pools before its section is parked: each character is switched
  // off, unpacked and put away in one visit. Parking first would walk all of them once to move
  // them and once to switch them off, and clearing the packed list first would hand each back
  // to the general draw list only for the switching off to take it out again; over a crowd of
  // thousands, more than the memory of one level, each walk costs most of a millisecond.
  if (cont) PoolsManager::ReleaseAllPooledChildren(cont);
  if (AIManager* manager = AIManager::Instance()) manager->Clear();
  if (Section* section = CurrentSection()) Park(section->GameObject());
  if (!cont) return;
  // A copy, because releasing a child may change the list being walked.
  const std::vector<Engine::Transform*> children(cont->Children().begin(), cont->Children().end());
  for (Engine::Transform* child : children) PoolsManager::ReleaseObject(&child->GameObject());
}

// Fills currentLevelPrefabs with templates, not instances. Without a CoreDef asset the list stays
// empty, which EnterWarmup reports.
void CoreController::GenerateLevel() {
  currentLevelPrefabs.clear();
  const ::CoreDef* core = CoreDef();
  if (core) {
    const std::vector<Section*> forced = Templates(debugForcedLevel);
    const std::vector<Section*> avoided =
        previousSectionsToRemove ? Templates(*previousSectionsToRemove) : std::vector<Section*>{};
    const std::vector<Section*> level = LevelGenerator::GenerateLevel(
        *core, currentLevelIdx_, random, &forced, previousSectionsToRemove ? &avoided : nullptr);
    currentLevelPrefabs.assign(level.begin(), level.end());
  }
  // A forced level serves one generation only; the next one draws normally.
  debugForcedLevel.clear();
  currentSectionIndex_ = 0;
}

void CoreController::CreateCurrentSection() {
  const auto index = static_cast<std::size_t>(currentSectionIndex_);
  TC_ASSERT(index < currentLevelPrefabs.size(),
            "the section to create is one of the level's drawn templates");
  Section* sectionTemplate = index < currentLevelPrefabs.size() ? currentLevelPrefabs[index].Get() : nullptr;
  currentSection_ = sectionTemplate ? CreateSection(*sectionTemplate) : nullptr;
}

// The template is remembered on the instance so that Templates() can trace it back. A mirror draw
// is made only for an axis that allows it, so changing canMirrorX or canMirrorZ on a section also
// shifts every later draw of that level.
Section* CoreController::CreateSection(Section& sectionTemplate) {
  Section& section = Scene().Instantiate(sectionTemplate, dynamicCont.Get());
  section.sourceTemplate = &sectionTemplate;
  section.Transform().SetPosition(Engine::Vector3(0));
  float x = 1, z = 1;
  if (section.canMirrorX) x = RandomExtensions::Bool(random) ? -1.0f : 1.0f;
  if (section.canMirrorZ) z = RandomExtensions::Bool(random) ? -1.0f : 1.0f;
  section.Transform().SetLocalScale({x, 1, z});
  section.Setup(CoreDef());
  return &section;
}

void CoreController::CreatePlayer() {
  const ::CoreDef* core = CoreDef();
  Engine::GameObject* prefab = core ? core->player.prefab.Get() : nullptr;
  Player* prefabPlayer = prefab ? prefab->GetComponent<Player>() : nullptr;
  if (!prefabPlayer) {
    Engine::Log::Error("CoreDef has no player template with a Player", this);
    currentPlayer_ = nullptr;
    return;
  }
  Player& player = Scene().Instantiate(*prefabPlayer, dynamicCont.Get());
  currentPlayer_ = &player;
  if (player.deathHandler) player.deathHandler->onDie.Add([this] { GameOver(); }, this);
  if (player.winHandler) player.winHandler->onWin.Add([this] { Win(); }, this);
  PlaceAndBindPlayer();
}

// Shared by warmup and section changes. The velocities are zeroed so the ball does not carry its
// roll into the new section, and the board is bound last, once the player stands at the start
// position.
void CoreController::PlaceAndBindPlayer() {
  Player* player = CurrentPlayer();
  Section* section = CurrentSection();
  if (!player || !section) return;
  if (section->startPos) player->Transform().SetPosition(section->startPos->Position());
  if (player->ball && player->ball->body) {
    player->ball->body->SetVelocity(Engine::Vector3(0));
    player->ball->body->SetAngularVelocity(Engine::Vector3(0));
  }
  if (section->rotatingLevel) section->rotatingLevel->Setup(player);
}

void CoreController::CreateAis() {
  AIManager* manager = AIManager::Instance();
  Section* section = CurrentSection();
  Player* player = CurrentPlayer();
  if (!manager || !section) return;
  RollingBall* ball = player ? player->ball.Get() : nullptr;
  for (AISpawner* spawner : section->aiSpawners) spawner->Spawn(ball);
  // Subscribes to everyone in the manager's list, and counts them all, so the list must have been
  // cleared of the previous crowd first; Cleanup and EnterSectionTransition both do that.
  for (AI* ai : manager->allAis) ai->onDie.Add([this] { OnAiDie(); }, this);
  aiToKill_ = static_cast<int32_t>(manager->allAis.size());
}

// Nothing happens until the whole crowd is down, and a dead player cannot win by it. In a level of
// two sections, index 0 gives 0 + 1 < 2 and ends the section; index 1 gives 2 < 2, false, and goes
// on to DidWin, whose onWin CreatePlayer tied to Win().
void CoreController::OnAiDie() {
  ++aiKilled_;
  if (aiKilled_ < aiToKill_) return;
  Player* player = CurrentPlayer();
  if (!player || !player->winHandler) return;
  if (player->deathHandler && player->deathHandler->Dead()) return;
  if (currentSectionIndex_ + 1 < static_cast<int32_t>(currentLevelPrefabs.size())) {
    // Only the crowd of the last section wins: an earlier one opens the next section, once.
    const GameStateType* state = GameStateMachine.CurrentState();
    // The equality lets only the kill that completes the count through: with five to kill, a sixth
    // report passes the earlier test but not this one.
    if (aiKilled_ == aiToKill_ && state != &GS_WON && state != &GS_GAME_OVER) EndSection();
    return;
  }
  player->winHandler->DidWin();
}

void CoreController::EnterGame() {
  Engine::Log::Info("Enter Game");
  if (AIManager* manager = AIManager::Instance()) manager->CanUpdate = true;
}

IInputsListener* CoreController::GameGetInputsListener() const {
  Section* section = CurrentSection();
  return section ? section->rotatingLevel : nullptr;
}

void CoreController::OnHitTarget(Engine::Component& target) {
  if (scoreController) scoreController->IncScore(1, &target.Transform(), ScoreType::DEFAULT_SCORE);
  currenciesController.WinCurrency(1, &target.Transform());
  Section* section = CurrentSection();
  std::vector<SampleTarget*> targets;
  if (section) section->GameObject().GetComponentsInChildren(targets, false);
  // The target being hit can still be among those found, so one left counts as the last.
  if (targets.size() <= 1) EndSection();
}

void CoreController::UpdateSectionEnding() {
  const ::CoreDef* core = CoreDef();
  if (core && GameStateMachine.GetCurrentStateDuration() > core->sectionEndingDuration) NextSection();
}

void CoreController::EnterSectionTransition() {
  // Counted up before the event, so listeners see the new index. With three sections, leaving
  // index 2 gives 3 >= 3, and the level is won instead of opening another section.
  ++currentSectionIndex_;
  onSectionChanged.Invoke();
  if (currentSectionIndex_ >= static_cast<int32_t>(currentLevelPrefabs.size())) {
    Win();
    return;
  }
  if (AIManager* manager = AIManager::Instance()) manager->Clear();
  if (Section* old = CurrentSection()) {
    // Pooled characters must leave the section before it is destroyed, or they would go with it
    // instead of returning to their pools.
    PoolsManager::ReleaseAllPooledChildren(&old->Transform());
    Park(old->GameObject());
    Scene().Destroy(&old->GameObject());
  }
  CreateCurrentSection();
  aiKilled_ = 0;
  PlaceAndBindPlayer();
  if (cam) cam->Setup(CurrentPlayer(), CurrentSection());
  CreateAis();
}

// Going back to GS_STARTED runs EnterGame again, which sets CanUpdate on the AI manager for the
// new crowd.
void CoreController::UpdateSectionTransition() {
  const ::CoreDef* core = CoreDef();
  if (core && GameStateMachine.GetCurrentStateDuration() > core->sectionTransitionDuration)
    GameStateMachine.SetState(&GS_STARTED);
}

void CoreController::EnterWon() {
  Engine::Log::Info("VICTORY");
  onGameWon.Invoke();
  if (AIManager* manager = AIManager::Instance()) {
    // Walks by index and rereads the size each time, so the loop holds up if a Win() call changes
    // the list.
    for (std::size_t i = 0; i < manager->allAis.size(); ++i) manager->allAis[i]->Win();
  }
  if (cam) cam->Win();
}

void CoreController::EnterGameOver() {
  Engine::Log::Info("GAME OVER");
  onGameOver.Invoke();
}
