// tiltcrush in the browser: the page (web/shell.html) hands its query over as the options
// ("?autoplay" is --autoplay, "?bench-crowd=500" is --bench-crowd 500). The saved data is loaded
// from the browser's storage first; then the browser calls one frame per display refresh.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "actors/ai_spawner.h"
#include "actors/player.h"
#include "actors/rotating_level.h"
#include "app/app_controller.h"
#include "engine/alloc_counter.h"
#include "engine/engine.h"
#include "engine/platform.h"
#include "engine/web/web_platform.h"
#include "gameflow/core_controller.h"
#include "gameflow/section.h"
#include "launcher/autopilot.h"
#include "launcher/desktop_output.h"
#include "launcher/game_session.h"
#include "launcher/options.h"
#include "launcher/register_all.h"
#include "launcher/touch_sources.h"
#include "toolkit/localization/localization_manager.h"
#include "toolkit/ui/ui_menus_controller.h"
#include "toolkit/vibration/vibration_manager.h"

// clang-format off
// What the page and its tests read of the game: window.tiltcrush.
EM_JS(void, tc_publish, (double frames, double savedLevel, double wins, int playing, double ballX, double ballY,
                         double ballZ, double tiltX, double tiltZ), {
  const status = Module.tiltcrush || (Module.tiltcrush = {});
  if (!status.firstFrameAt) {
    status.firstFrameAt = performance.now();
    if (Module.onFirstFrame) Module.onFirstFrame();
  }
  status.frames = frames;
  status.savedLevel = savedLevel;
  status.wins = wins;
  status.playing = !!playing;
  status.ball = [ballX, ballY, ballZ];
  status.tilt = [tiltX, tiltZ];
  window.tiltcrush = status;
});

EM_JS(void, tc_publish_names, (const char* screen, const char* locale), {
  const status = Module.tiltcrush || (Module.tiltcrush = {});
  status.screen = UTF8ToString(screen);
  status.locale = UTF8ToString(locale);
});

EM_JS(void, tc_publish_bench, (const char* line), {
  const status = Module.tiltcrush || (Module.tiltcrush = {});
  status.bench = UTF8ToString(line);
  window.tiltcrush = status;
});
// clang-format on

namespace {

constexpr const char* kDataFolder = "/data";
constexpr const char* kAssetsFolder = "/assets";

double Now() {
  return emscripten_get_now() / 1000.0;
}

// The game as a player sees it: the main menu over the saved level, touches from the page (or
// the autopilot's), drawn into the canvas and heard through Web Audio.
struct WebGame {
  std::unique_ptr<Launcher::DesktopOutput> output;
  Launcher::Autopilot pilot;
  std::unique_ptr<Launcher::GameSession> session;
  double last = 0;
  int64_t frames = 0;
  int64_t wins = 0;
  Vorn::Toolkit::UI::UIMenusController* menus = nullptr;
  std::string shownScreen = "-", shownLocale = "-";

  bool Start(const Launcher::Options& options, Engine::AssetDatabase& db) {
    std::string error;
    Engine::WindowOptions window;
    output = Launcher::DesktopOutput::Open(window, error);
    if (!output) {
      std::cerr << "tiltcrush: " << error << "\n";
      return false;
    }
    pilot.tapsScreens = true;
    Launcher::SessionOptions s;
    s.seed = options.seed.value_or(1);
    s.render = true;
    s.renderBackend = &output->Backend();
    s.desktopAudio = true;
    s.viaScreens = options.autoplay;
    Engine::TouchSource& touches =
        options.autoplay ? static_cast<Engine::TouchSource&>(pilot) : output->Window().Touches();
    session = std::make_unique<Launcher::GameSession>(db, touches, s);
    if (!session->Ready()) return false;
    output->Attach(session->Scene());
    session->Core().onGameWon.Add([this] { ++wins; });
    last = Now();
    return true;
  }

  void Frame() {
    const double now = Now();
    // A tab in the background gets no frames: the first one back is one long frame, not a leap.
    const auto dt = static_cast<float>(std::min(now - last, 0.1));
    last = now;
    session->Step(dt);
    output->Present();
    ++frames;
    Publish();
  }

  void Publish() {
    CoreController& core = session->Core();
    AppController* app = session->App();
    Engine::Vector3 ball{0, 0, 0}, tilt{0, 0, 0};
    if (const Player* player = core.CurrentPlayer()) ball = player->Transform().Position();
    if (const Section* section = core.CurrentSection(); section && section->rotatingLevel)
      tilt = section->rotatingLevel->CurrentRotation();
    const bool playing = core.GameStateMachine.CurrentState() == &core.GS_STARTED;
    // The names are handed over only when they change: no string crosses over each frame.
    std::string screen;
    if (!menus) menus = session->Scene().FindObjectOfType<Vorn::Toolkit::UI::UIMenusController>();
    if (menus && !menus->popupStack.empty())
      if (const auto* top = menus->popupStack.back().Get()) screen = top->GameObject().Name();
    std::string locale;
    if (const auto* localization = Vorn::Toolkit::Localization::LocalizationManager::Instance())
      if (const auto* current = localization->CurrentLocale()) locale = current->languageCode;
    if (screen != shownScreen || locale != shownLocale) {
      shownScreen = screen;
      shownLocale = locale;
      tc_publish_names(screen.c_str(), locale.c_str());
    }
    tc_publish(static_cast<double>(frames), app ? static_cast<double>(app->GetPlayerLevel()) : 0.0,
               static_cast<double>(wins), playing ? 1 : 0, ball.x, ball.y, ball.z, tilt.x, tilt.z);
  }
};

// The crowd benchmark of `tiltcrush --bench-crowd N --headless`, measured the same way: the
// game's frame alone, without drawing. A few frames run per display refresh, so the page is
// done in seconds; each is timed on its own.
struct WebBench {
  Launcher::SwingDrag drag;
  std::unique_ptr<Launcher::GameSession> session;
  int64_t frames = 600;
  // More than natively: the browser first runs the module through its baseline compiler and
  // swaps in the optimised code a moment later.
  int64_t warm = 600;
  std::vector<double> costs;
  double warmup = 0;
  int64_t allocsBefore = 0;
  bool done = false;

  bool Start(const Launcher::Options& options, Engine::AssetDatabase& db) {
    auto* arena = db.Load<Section>("bench/crowd_arena");
    AISpawner* spawner = arena ? arena->GameObject().GetComponentInChildren<AISpawner>(true) : nullptr;
    if (!spawner) {
      std::cerr << "tiltcrush: the crowd benchmark needs the asset bench/crowd_arena\n";
      return false;
    }
    spawner->count = static_cast<int32_t>(options.benchCrowd);
    Vorn::Toolkit::VibrationManager::SetLogEnabled(false);
    Launcher::SessionOptions s;
    s.seed = options.seed.value_or(1);
    s.onlySection = "bench/crowd_arena";
    session = std::make_unique<Launcher::GameSession>(db, drag, s);
    if (!session->Ready()) return false;
    Vorn::Toolkit::VibrationManager::SetLogEnabled(false);
    session->StartLevel(0);
    session->Step();
    const double warmStart = Now();
    session->StartLevel(0);
    warmup = (Now() - warmStart) * 1000.0;
    if (options.frames > 0) frames = options.frames;
    costs.reserve(static_cast<std::size_t>(frames));
    return true;
  }

  void Frame() {
    for (int i = 0; i < 20 && !done; ++i) {
      if (warm > 0) {
        session->Step();
        if (--warm == 0) allocsBefore = Engine::AllocationCount();
        continue;
      }
      const double t0 = Now();
      session->Step();
      costs.push_back((Now() - t0) * 1000.0);
      if (static_cast<int64_t>(costs.size()) == frames) Report();
    }
  }

  void Report() {
    done = true;
    const int64_t allocs = Engine::AllocationCount() - allocsBefore;
    std::vector<double> sorted = costs;
    std::sort(sorted.begin(), sorted.end());
    double mean = 0;
    for (double c : costs) mean += c;
    mean /= static_cast<double>(costs.size());
    const double p99 = sorted[std::min(sorted.size() - 1,
                                       static_cast<std::size_t>(0.99 * static_cast<double>(sorted.size())))];
    const int32_t crowd = session->Core().AiToKill();
    char line[512];
    std::snprintf(
        line, sizeof line,
        "bench-crowd %d characters, %lld frames in the browser: mean %.3f ms, p99 %.3f ms, %.3f us per "
        "character, %.2f allocations per frame, warm-up %.1f ms, %d crushed",
        crowd, static_cast<long long>(frames), mean, p99, crowd > 0 ? mean * 1000.0 / crowd : 0.0,
        static_cast<double>(allocs) / static_cast<double>(frames), warmup, session->Core().AiKilled());
    std::printf("%s\n", line);
    std::fflush(stdout);
    tc_publish_bench(line);
    emscripten_cancel_main_loop();
  }
};

Launcher::Options g_options;
Engine::AssetDatabase* g_db = nullptr;
WebGame* g_game = nullptr;
WebBench* g_bench = nullptr;

void GameFrame(void*) {
  g_game->Frame();
}

void BenchFrame(void*) {
  g_bench->Frame();
}

// Runs once the saved data is in the file system: nothing reads it before.
void StartGame() {
  Engine::Platform::SetPersistentDataPath(kDataFolder);
  Launcher::RegisterAllTypes();
  g_db = new Engine::AssetDatabase();
  if (!g_db->LoadFolder(kAssetsFolder)) {
    for (const auto& p : g_db->Problems()) std::cerr << p.ToString() << "\n";
    return;
  }
  if (g_options.benchCrowd > 0) {
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Warning);
    g_bench = new WebBench();
    if (g_bench->Start(g_options, *g_db)) emscripten_set_main_loop_arg(BenchFrame, nullptr, 0, false);
    return;
  }
  Engine::Web::ResumeAudioOnFirstTouch();
  g_game = new WebGame();
  if (g_game->Start(g_options, *g_db)) emscripten_set_main_loop_arg(GameFrame, nullptr, 0, false);
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto parsed = Launcher::ParseOptions(argc, argv, error);
  if (!parsed) {
    std::cerr << "tiltcrush: " << error << "\n";
    return 2;
  }
  g_options = *parsed;
  Engine::Web::MountPersistentFolder(kDataFolder, StartGame);
  // The runtime stays: the storage's answer and the browser's frames call back into it.
  return 0;
}
#endif
