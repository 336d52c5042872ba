// tiltcrush in the browser: the page (web/shell.html) hands its query over as the options
// ("?autoplay" is --autoplay, "?bench-crowd=500" is --bench-crowd 500). The saved data is loaded
// from the browser's storage first; then the browser calls one frame per display refresh.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <emscripten/html5.h>

#include "actors/player.h"
#include "actors/rotating_level.h"
#include "app/app_controller.h"
#include "engine/engine.h"
#include "engine/platform.h"
#include "engine/web/web_platform.h"
#include "gameflow/core_controller.h"
#include "gameflow/section.h"
#include "launcher/autopilot.h"
#include "launcher/crowd_bench.h"
#include "launcher/desktop_output.h"
#include "launcher/game_session.h"
#include "launcher/options.h"
#include "launcher/register_all.h"
#include "launcher/touch_sources.h"
#include "toolkit/localization/localization_manager.h"
#include "toolkit/ui/ui_menus_controller.h"

// clang-format off
// What the page and its tests read of the game: window.tiltcrush. Its figures are read from the
// module's memory only when somebody asks, through getters set up on the first frame: a frame
// writes them there and no JavaScript runs for them, and so none leaves garbage (a double copied
// into a field is a new number object until the browser has optimised the code doing it).
EM_JS(void, tc_publish, (const double* figures), {
  const status = Module.tiltcrush || (Module.tiltcrush = {});
  const at = figures >> 3;
  const figure = (read) => ({ get: read, enumerable: true, configurable: true });
  Object.defineProperties(status, {
    frames: figure(() => HEAPF64[at]),
    savedLevel: figure(() => HEAPF64[at + 1]),
    wins: figure(() => HEAPF64[at + 2]),
    playing: figure(() => HEAPF64[at + 3] !== 0),
    ball: figure(() => [HEAPF64[at + 4], HEAPF64[at + 5], HEAPF64[at + 6]]),
    tilt: figure(() => [HEAPF64[at + 7], HEAPF64[at + 8]]),
  });
  status.firstFrameAt = performance.now();
  window.tiltcrush = status;
  if (Module.onFirstFrame) Module.onFirstFrame();
});

EM_JS(void, tc_publish_names, (const char* screen, const char* locale), {
  const status = Module.tiltcrush || (Module.tiltcrush = {});
  status.screen = UTF8ToString(screen);
  status.locale = UTF8ToString(locale);
});

// The JavaScript heap in use; exact where the browser runs with --enable-precise-memory-info
// (the benchmark's does), 0 where it does not say. With collect, after a full collection where
// the browser lets the page ask for one (--js-flags=--expose-gc): what is left is what lives.
EM_JS(double, tc_js_heap_used, (int collect), {
  if (collect && typeof gc === "function") gc();
  return (typeof performance !== "undefined" && performance.memory) ? performance.memory.usedJSHeapSize : 0;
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
  // Read by the page in place (see tc_publish): a member of a game that never moves.
  std::array<double, 9> figures{};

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

  // now: the display refresh's time, in seconds on the clock of Now().
  void Frame(double now) {
    // A tab in the background gets no frames: the first one back is one long frame, not a leap.
    // The refresh's time may come a little before the moment the game started.
    const auto dt = static_cast<float>(std::clamp(now - last, 0.0, 0.1));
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
    // The names are handed over only when they change: no string crosses over each frame, and
    // none is copied to be compared.
    static const std::string none;
    if (!menus) menus = session->Scene().FindObjectOfType<Vorn::Toolkit::UI::UIMenusController>();
    const std::string* screen = &none;
    if (menus && !menus->popupStack.empty())
      if (const auto* top = menus->popupStack.back().Get()) screen = &top->GameObject().Name();
    const std::string* locale = &none;
    if (const auto* localization = Vorn::Toolkit::Localization::LocalizationManager::Instance())
      if (const auto* current = localization->CurrentLocale()) locale = &current->languageCode;
    if (*screen != shownScreen || *locale != shownLocale) {
      shownScreen = *screen;
      shownLocale = *locale;
      tc_publish_names(shownScreen.c_str(), shownLocale.c_str());
    }
    figures = {static_cast<double>(frames),
               app ? static_cast<double>(app->GetPlayerLevel()) : 0.0,
               static_cast<double>(wins),
               playing ? 1.0 : 0.0,
               ball.x,
               ball.y,
               ball.z,
               tilt.x,
               tilt.z};
    if (frames == 1) tc_publish(figures.data());
  }
};

// The crowd benchmark of `tiltcrush --bench-crowd N`, measured the same way and reported in the
// same line: drawn into the canvas, or with ?headless the game's frame alone (and with ?gather
// what it would draw gathered too). Headless, a few frames run per display refresh, so the page
// is done in seconds; drawn, one frame per refresh, each drawn as a player's would be. Each is
// timed on its own. The line adds the JavaScript heap's growth over the measured frames, whole
// and without what the benchmark's own clock reads leave: the glue between the game and the
// browser allocates nothing per frame either.
struct WebBench {
  static constexpr double kHeadlessBurstSeconds = 0.012;
  std::unique_ptr<Launcher::DesktopOutput> output;
  std::unique_ptr<Launcher::CrowdBench> bench;
  double jsHeapBefore = 0;
  int64_t clockReadsBefore = 0;
  bool drawn = false;
  // Drawn, from one display refresh to the next: the game, the drawing and what the browser does
  // after (composing, and the graphics process when it is the slower one).
  double firstCall = 0, lastCall = 0;
  int64_t calls = 0;

  bool Start(const Launcher::Options& options, Engine::AssetDatabase& db) {
    Launcher::CrowdBenchSettings settings;
    settings.crowd = static_cast<int32_t>(std::min<int64_t>(options.benchCrowd, INT32_MAX));
    settings.frames = options.frames > 0 ? options.frames : 600;
    settings.seed = options.seed.value_or(1);
    settings.drawn = options.gather;
    drawn = !options.headless;
    // The browser first runs the module through its baseline compiler and swaps in the optimised
    // code a moment later: headless, frames cost nothing to settle, so many settle; drawn, each
    // costs a software-rendered picture (the benchmark's browser compiles optimised code at once).
    settings.settleFrames = drawn ? 60 : 600;
    if (drawn) {
      std::string error;
      output = Launcher::DesktopOutput::Open(Engine::WindowOptions{}, error);
      if (!output) {
        std::cerr << "tiltcrush: " << error << "\n";
        return false;
      }
      settings.backend = &output->Backend();
      settings.present = [this] { output->Present(); };
      settings.attach = [this](Engine::Scene& scene) { output->Attach(scene); };
    }
    bench = std::make_unique<Launcher::CrowdBench>(db, std::move(settings));
    if (!bench->Ready()) {
      std::cerr << "tiltcrush: " << bench->Error() << "\n";
      return false;
    }
    jsHeapBefore = tc_js_heap_used(1);
    clockReadsBefore = Launcher::BenchClockReads();
    return true;
  }

  // False once the report is out: no more frames.
  bool Frame(double now) {
    lastCall = now;
    if (calls++ == 0) firstCall = lastCall;
    const double burstStart = drawn ? 0 : Launcher::BenchClockMs() / 1000.0;
    // Headless, frames run back to back as they do natively, for most of a display refresh at a
    // time: the browser's own work between two calls leaves the next frame's memory cold, which
    // a game frame in a row does not meet.
    do {
      if (!bench->Step()) {
        Report();
        return false;
      }
    } while (!drawn && Launcher::BenchClockMs() / 1000.0 - burstStart < kHeadlessBurstSeconds);
    return true;
  }

  void Report() {
    const double jsGrowth = tc_js_heap_used(0) - jsHeapBefore;
    const int64_t clockReads = Launcher::BenchClockReads() - clockReadsBefore;
    const Launcher::CrowdBenchReport r = bench->Report();
    const double frames = static_cast<double>(std::max<int64_t>(r.frames, 1));
    // Lines stay well under the buffer, so each part fits after the one before.
    char js[200];
    int n = std::snprintf(js, sizeof js, ", JS heap %+.1f bytes per frame", jsGrowth / frames);
    if (!drawn && n > 0) {
      // What the benchmark's own clock leaves, to tell the game's part: a read as the warm code
      // does it, many times over (a collection meanwhile would show as nothing). Drawn, the
      // browser collects in the idle time between refreshes and the growth undercounts by more
      // than the clock's share: only the whole figure is given.
      constexpr int kCalibrationReads = 1000;
      const double calibrationStart = tc_js_heap_used(0);
      for (int i = 0; i < kCalibrationReads; ++i) Launcher::BenchClockMs();
      const double perRead = std::max(0.0, (tc_js_heap_used(0) - calibrationStart) / kCalibrationReads);
      std::snprintf(js + n, sizeof js - static_cast<std::size_t>(n),
                    ", %+.1f without the benchmark's %.1f clock reads a frame",
                    (jsGrowth - perRead * static_cast<double>(clockReads)) / frames,
                    static_cast<double>(clockReads) / frames);
    }
    if (drawn && calls > 1 && n > 0)
      std::snprintf(js + n, sizeof js - static_cast<std::size_t>(n), ", a display refresh every %.3f ms",
                    (lastCall - firstCall) * 1000.0 / static_cast<double>(calls - 1));
    const std::string line = bench->Line(drawn ? "in the browser's canvas" : "in the browser") + js;
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    tc_publish_bench(line.c_str());
    if (output) output->Detach();
  }
};

Launcher::Options g_options;
Engine::AssetDatabase* g_db = nullptr;
WebGame* g_game = nullptr;
WebBench* g_bench = nullptr;

// The browser's display refreshes call these directly, with the refresh's time: Emscripten's
// main-loop runner, and a clock read each frame, would each leave numbers on the JavaScript heap.
EM_BOOL GameFrame(double milliseconds, void*) {
  g_game->Frame(milliseconds / 1000.0);
  return EM_TRUE;
}

EM_BOOL BenchFrame(double milliseconds, void*) {
  return g_bench->Frame(milliseconds / 1000.0) ? EM_TRUE : EM_FALSE;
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
    if (g_bench->Start(g_options, *g_db)) emscripten_request_animation_frame_loop(BenchFrame, nullptr);
    return;
  }
  Engine::Web::ResumeAudioOnFirstTouch();
  g_game = new WebGame();
  if (g_game->Start(g_options, *g_db)) emscripten_request_animation_frame_loop(GameFrame, nullptr);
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
