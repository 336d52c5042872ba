#pragma once
// A running game without the application shell: the game scene built from its template, input
// from a touch source, and levels played one after another. The headless runner, the autopilot
// demos, the benchmarks and the integration tests all play through it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/assets.h"
#include "engine/input.h"
#include "engine/main_loop.h"
#include "engine/render/render_backend.h"
#include "engine/scene.h"

class AppController;
class CoreController;
class CoreDef;
class ProgressionDef;

namespace Launcher {

struct SessionOptions {
  int32_t seed = 0;  // the level generator's and the global generator's seed
  float frameStep = 1.0f / 60.0f;
  std::string sceneTemplate = "scenes/Game";
  // Draw every frame (into the null backend when there is no window) and count draw calls. The
  // headless frame the benchmarks measure leaves it off.
  bool render = false;
  // Where frames are drawn when render is on: the window's backend; null keeps the null one.
  Engine::RenderBackend* renderBackend = nullptr;
  // The sound card through OpenAL; off, the game plays silently into the null backend.
  bool desktopAudio = false;
  // A section template's path: every level is then that section alone, without the
  // progression's first and last sections (the crowd benchmark, tests of one section). The
  // loaded assets are left as they are, so other sessions on the same database play the game.
  std::string onlySection;
  // PlayNextLevel leaves the start to the touch source, which taps the screens' buttons (the
  // autopilot does); off, it starts the level itself.
  bool viaScreens = false;
};

struct LevelOutcome {
  int64_t levelIdx = 0;
  bool won = false;
  bool timedOut = false;
  float gameTime = 0;  // seconds from Go to the end
  int32_t crushed = 0;
  int32_t crowd = 0;
};

class GameSession {
 public:
  // Applies the physics settings of db, builds the game scene and installs source as its input.
  GameSession(Engine::AssetDatabase& db, Engine::TouchSource& source, SessionOptions options = {});
  ~GameSession();

  bool Ready() const { return core_ != nullptr; }
  Engine::Scene& Scene() { return *scene_; }
  CoreController& Core() { return *core_; }
  Engine::MainLoop& Loop() { return *loop_; }

  // The application shell of the scene, when it has one.
  AppController* App() { return app_; }

  // Warms the level up and starts it at once, as a player pressing play would.
  void StartLevel(int64_t levelIdx);
  // Plays the level until it is won or lost, or until maxGameSeconds of game time have passed.
  LevelOutcome PlayLevel(int64_t levelIdx, float maxGameSeconds);
  // Plays the player's next level the way the menus do: back to the menu (which warms up the
  // saved level), then play. The application banks coins and levels as they come.
  LevelOutcome PlayNextLevel(float maxGameSeconds);
  void Step() { loop_->Step(); }
  void Step(float unscaledDeltaTime) { loop_->Step(unscaledDeltaTime); }

 private:
  bool PlayOnlySection(Engine::AssetDatabase& db, const std::string& path);

  // The tuning and progression this session plays when it plays one section alone.
  std::unique_ptr<ProgressionDef> onlyProgression_;
  std::unique_ptr<CoreDef> onlyDef_;
  std::unique_ptr<Engine::Scene> scene_;
  std::unique_ptr<Engine::MainLoop> loop_;
  LevelOutcome Play(int64_t levelIdx, float maxGameSeconds, const std::function<void()>& start);

  CoreController* core_ = nullptr;
  AppController* app_ = nullptr;
  bool viaScreens_ = false;
};

}  // namespace Launcher
