#include "launcher/game_session.h"

#include "actors/ai.h"
#include "app/app_controller.h"
#include "engine/audio/audio_system.h"
#include "engine/log.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_settings.h"
#include "engine/render/renderer.h"
#include "gameflow/core_behaviour.h"
#include "gameflow/core_controller.h"
#include "gameflow/core_def.h"
#include "gameflow/progression_def.h"
#include "ui/ui_root_controller.h"

namespace Launcher {

GameSession::GameSession(Engine::AssetDatabase& db, Engine::TouchSource& source, SessionOptions options)
    : viaScreens_(options.viaScreens) {
  db.MakeCurrent();
  scene_ = std::make_unique<Engine::Scene>(Engine::SceneOptions{.randomSeed = options.seed});
  if (const auto* settings = db.Load<Engine::PhysicsSettings>("PhysicsSettings")) {
    settings->Apply();
    Engine::Time::SetFixedDeltaTime(settings->fixedTimestep);
  }
  // Moved objects reach the physics world at the next step, or when code asks for it.
  Engine::Physics::SetAutoSyncTransforms(false);
  Engine::Input::Install(*scene_, source);
  if (options.render) Engine::Renderer::Of(*scene_)->SetBackend(options.renderBackend);
  if (options.desktopAudio) Engine::AudioOutput::UseDesktopAudio(*scene_);
  loop_ = std::make_unique<Engine::MainLoop>(*scene_, options.frameStep);
  const Engine::GameObject* game = db.Load<Engine::GameObject>(options.sceneTemplate);
  if (!game) {
    Engine::Log::Error("No game scene template \"" + options.sceneTemplate + "\"");
    return;
  }
  Engine::GameObject& instance = scene_->Instantiate(*game);
  core_ = instance.GetComponentInChildren<CoreController>();
  if (!core_) {
    Engine::Log::Error("The game scene has no CoreController");
    return;
  }
  if (!options.onlySection.empty() && !PlayOnlySection(db, options.onlySection)) {
    core_ = nullptr;
    return;
  }
  core_->SetRandomSeed(options.seed);
  app_ = instance.GetComponentInChildren<AppController>();
  // The first frame runs the creation of the scene: the application warms up the saved level.
  loop_->Step();
}

GameSession::~GameSession() {
  if (scene_) Engine::Input::Uninstall(*scene_);
  loop_.reset();
  scene_.reset();
}

// The scene is handed copies of the tuning and the progression that differ in the levels only:
// one band whose every level is the section, and no first or last section. This runs before the
// first frame, so nothing has looked the tuning up for a level yet.
bool GameSession::PlayOnlySection(Engine::AssetDatabase& db, const std::string& path) {
  Section* section = db.Load<Section>(path);
  const CoreDef* shipped = core_->def.Get();
  const ProgressionDef* progression = shipped ? shipped->GetProgression() : nullptr;
  if (!section || !progression) {
    Engine::Log::Error(!section
                           ? "No section template \"" + path + "\" to play alone"
                           : std::string("The game's CoreDef has no progression to play a section from"));
    return false;
  }
  onlyProgression_ = std::make_unique<ProgressionDef>();
  Engine::TypeInfoOf<ProgressionDef>().Copy(onlyProgression_.get(), progression, Engine::CloneMap{});
  onlyProgression_->initialSection = nullptr;
  onlyProgression_->finalSection = nullptr;
  LevelDef band;
  band.levelCount = 1;
  band.sectionCount = 1;
  band.forcedSections = {section};
  onlyProgression_->levels = {band};
  onlyDef_ = std::make_unique<CoreDef>();
  Engine::TypeInfoOf<CoreDef>().Copy(onlyDef_.get(), shipped, Engine::CloneMap{});
  onlyDef_->SetProgression(onlyProgression_.get());
  core_->def = onlyDef_.get();
  // Sections are made below the controller and read their tuning from the same provider.
  if (auto* provider = core_->GetComponentInParent<CoreDefProvider>(true)) provider->coreDef = onlyDef_.get();
  return true;
}

void GameSession::StartLevel(int64_t levelIdx) {
  if (!core_) return;
  core_->Warmup(levelIdx);
  core_->Go();
}

LevelOutcome GameSession::PlayLevel(int64_t levelIdx, float maxGameSeconds) {
  return Play(levelIdx, maxGameSeconds, [this, levelIdx] { StartLevel(levelIdx); });
}

LevelOutcome GameSession::PlayNextLevel(float maxGameSeconds) {
  if (!app_) return PlayLevel(core_ ? core_->CurrentLevelIdx() : 0, maxGameSeconds);
  const int64_t level = app_->GetPlayerLevel();
  // With the game's screens a person starts the level with their buttons; the touch source
  // taps them, as the autopilot does.
  if (viaScreens_ && scene_->FindObjectOfType<UIRootController>()) return Play(level, maxGameSeconds, [] {});
  return Play(level, maxGameSeconds, [this] {
    app_->Quit();
    app_->Go();
  });
}

LevelOutcome GameSession::Play(int64_t levelIdx, float maxGameSeconds, const std::function<void()>& start) {
  LevelOutcome outcome;
  outcome.levelIdx = levelIdx;
  if (!core_) return outcome;
  bool ended = false;
  const Engine::ListenerId won = core_->onGameWon.Add([&] { ended = outcome.won = true; });
  const Engine::ListenerId lost = core_->onGameOver.Add([&] { ended = true; });
  // The counts start over with each section; the sections left behind are added up here.
  int32_t crushedBefore = 0, crowdBefore = 0;
  const Engine::ListenerId changed = core_->onSectionChanged.Add([&] {
    if (core_->CurrentSectionIndex() >= static_cast<int32_t>(core_->CurrentLevelPrefabs().size())) return;
    crushedBefore += core_->AiKilled();
    crowdBefore += core_->AiToKill();
  });
  start();
  const float startTime = Engine::Time::GameTime();
  const int32_t firstCrowd = core_->AiToKill();
  while (!ended && Engine::Time::GameTime() - startTime < maxGameSeconds) loop_->Step();
  outcome.timedOut = !ended;
  outcome.gameTime = Engine::Time::GameTime() - startTime;
  outcome.crushed = crushedBefore + core_->AiKilled();
  outcome.crowd = crowdBefore > 0 ? crowdBefore + core_->AiToKill() : std::max(firstCrowd, core_->AiToKill());
  core_->onGameWon.Remove(won);
  core_->onGameOver.Remove(lost);
  core_->onSectionChanged.Remove(changed);
  // Let the end show for a moment, as the victory or game-over screen would.
  for (int i = 0; i < 30; ++i) loop_->Step();
  return outcome;
}

}  // namespace Launcher
