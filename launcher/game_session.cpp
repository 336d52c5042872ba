#include "launcher/game_session.h"

#include "actors/ai.h"
#include "app/app_controller.h"
#include "engine/audio/audio_system.h"
#include "engine/log.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_settings.h"
#include "engine/render/renderer.h"
#include "gameflow/core_controller.h"

namespace Launcher {

GameSession::GameSession(Engine::AssetDatabase& db, Engine::TouchSource& source, SessionOptions options) {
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
  start();
  const float startTime = Engine::Time::GameTime();
  outcome.crowd = core_->AiToKill();
  while (!ended && Engine::Time::GameTime() - startTime < maxGameSeconds) loop_->Step();
  outcome.timedOut = !ended;
  outcome.gameTime = Engine::Time::GameTime() - startTime;
  outcome.crushed = core_->AiKilled();
  outcome.crowd = std::max(outcome.crowd, core_->AiToKill());
  core_->onGameWon.Remove(won);
  core_->onGameOver.Remove(lost);
  // Let the end show for a moment, as the victory or game-over screen would.
  for (int i = 0; i < 30; ++i) loop_->Step();
  return outcome;
}

}  // namespace Launcher
