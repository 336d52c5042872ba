// tiltcrush: the game, its headless runner and its tools.

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "actors/ai_spawner.h"
#include "app/app_controller.h"
#include "engine/alloc_counter.h"
#include "engine/engine.h"
#include "engine/platform.h"
#include "engine/render/renderer.h"
#include "gameflow/core_behaviour.h"
#include "gameflow/core_controller.h"
#include "launcher/asset_check.h"
#include "launcher/autopilot.h"
#include "launcher/content_report.h"
#include "launcher/crowd_bench.h"
#include "launcher/desktop_output.h"
#include "launcher/game_session.h"
#include "launcher/options.h"
#include "launcher/register_all.h"
#include "launcher/touch_sources.h"
#include "launcher/window_game.h"
#include "toolkit/vibration/vibration_manager.h"

namespace {

// What every template expects above it in the game: the provider of the tuning asset.
Engine::Transform* BuildHost(Engine::Scene& scene, Engine::AssetDatabase& db) {
  // The scene owns the host, so the returned transform is valid only while that scene lives.
  Engine::GameObject& host = scene.CreateGameObject("Host");
  auto& provider = host.AddComponent<CoreDefProvider>();
  // The first path that loads as a CoreDef wins and the rest are not tried; with none, the
  // provider's coreDef is left unset here.
  for (const auto& path : db.Paths()) {
    if (CoreDef* def = db.Load<CoreDef>(path)) {
      provider.coreDef = def;
      break;
    }
  }
  return &host.Transform();
}

// On failure each problem goes to stderr before the hint, and the caller turns false into exit
// status 1.
bool LoadAssets(const Launcher::Options& options, Engine::AssetDatabase& db) {
  if (db.LoadFolder(options.assetsFolder)) return true;
  for (const auto& p : db.Problems()) std::cerr << p.ToString() << "\n";
  std::cerr << "tiltcrush: the assets have problems; run tiltcrush --check-assets\n";
  return false;
}

Engine::WindowOptions WindowFor(const Launcher::Options& options) {
  Engine::WindowOptions w;
  w.width = options.windowWidth;
  w.height = options.windowHeight;
  return w;
}

int RunWindow(const Launcher::Options& options, Engine::AssetDatabase& db) {
  Launcher::WindowGameOptions w;
  w.window = WindowFor(options);
  w.frames = options.frames;
  w.screenshot = options.screenshot;
  w.sample = options.sample;
  w.autoplay = options.autoplay;
  // Unset options become plain numbers here: seed 1, and -1 for a start level or level count that
  // was not given, which keeps level index 0 distinct from "not given".
  w.seed = options.seed.value_or(1);
  w.startLevel = options.startLevel.value_or(-1);
  w.levels = options.levels.value_or(-1);
  return Launcher::RunWindowGame(w, db);
}

// Only the seed is carried over; the other session defaults stay, so frames are neither drawn nor
// heard and each step is 1/60 s.
Launcher::SessionOptions SessionFor(const Launcher::Options& options) {
  Launcher::SessionOptions s;
  s.seed = options.seed.value_or(1);
  return s;
}

// What the process holds in memory now, from the kernel's own count; 0 where there is none.
double ResidentMegabytes() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return 0;
  char line[256];
  long kilobytes = 0;
  // The blank in the format matches any run of spaces or tabs, and sscanf returns 1 only on the
  // VmRSS line. "VmRSS:   51200 kB" gives 51200, returned as 50.0; without such a line the result
  // is 0.
  while (std::fgets(line, sizeof line, status))
    if (std::sscanf(line, "VmRSS: %ld kB", &kilobytes) == 1) break;
  std::fclose(status);
  return static_cast<double>(kilobytes) / 1024.0;
}

int RunAutoplay(const Launcher::Options& options, Engine::AssetDatabase& db) {
  // Declared before the session because the session takes it by reference as its touch source:
  // locals are destroyed in reverse, so the pilot outlives it.
  Launcher::Autopilot pilot;
  pilot.tapsScreens = true;
  Launcher::SessionOptions sessionOptions = SessionFor(options);
  sessionOptions.viaScreens = true;  // the autopilot taps play, continue and retry
  Launcher::GameSession session(db, pilot, sessionOptions);
  if (!session.Ready()) return 1;
  int wins = 0;
  const int64_t levels = options.levels.value_or(1);
  // The first level warms pools, caches and fonts up: growth is measured from its end.
  const double startMb = ResidentMegabytes();
  // Starts equal to startMb so that a run of zero levels reports growth against the start.
  double afterFirstMb = startMb;
  // Each level may take 180 s of game time before it counts as out of time. --start-level picks
  // the first level only; later rounds ask the application for the player's level.
  for (int64_t i = 0; i < levels; ++i) {
    // Without --start-level the run goes on from the player's saved level, as the game would.
    const Launcher::LevelOutcome o = options.startLevel && i == 0
                                         ? session.PlayLevel(*options.startLevel, 180.0f)
                                         : session.PlayNextLevel(180.0f);
    // Level indices count from 0 and are printed from 1: index 4 shows as "level 5".
    const int64_t level = o.levelIdx;
    const char* result = o.won ? "won" : o.timedOut ? "lost (out of time)" : "lost";
    std::printf("level %lld: %s in %.1f s of game time, %d of %d crushed\n",
                static_cast<long long>(level + 1), result, static_cast<double>(o.gameTime), o.crushed,
                o.crowd);
    // Output to a pipe or file is block-buffered, so without the flush finished levels would not
    // show up during a long run.
    std::fflush(stdout);
    if (o.won) ++wins;  // a loss replays the same level, as a player would
    if (i == 0) afterFirstMb = ResidentMegabytes();
  }
  if (options.reportMemory) {
    const double endMb = ResidentMegabytes();
    std::printf(
        "resident memory: %.1f MB at the start, %.1f MB after level 1, %.1f MB after %lld levels "
        "(%+.1f MB since level 1)\n",
        startMb, afterFirstMb, endMb, static_cast<long long>(levels), endMb - afterFirstMb);
  }
  const AppController* app = session.App();
  std::printf("autoplay: %d of %lld levels won; saved level %lld, %lld coins, best score %lld\n", wins,
              static_cast<long long>(levels),
              app ? static_cast<long long>(session.App()->GetPlayerLevel() + 1) : 0LL,
              app ? static_cast<long long>(session.App()->GetCurrencies()) : 0LL,
              app ? static_cast<long long>(session.App()->GetBestScore()) : 0LL);
  // Lost levels do not make the run fail; the status is 1 only when the session could not be
  // built.
  return 0;
}

// In the window the frame includes drawing and the swap, and the line adds the draw calls.
int RunBenchCrowd(const Launcher::Options& options, Engine::AssetDatabase& db) {
  Launcher::CrowdBenchSettings settings;
  // Clamped before narrowing: 3,000,000,000 becomes 2,147,483,647 instead of wrapping to a
  // negative crowd.
  settings.crowd = static_cast<int32_t>(std::min<int64_t>(options.benchCrowd, INT32_MAX));
  // Zero counts as unset here, unlike in RunHeadless, where 0 frames is a valid request.
  settings.frames = options.frames > 0 ? options.frames : 600;
  settings.seed = options.seed.value_or(1);
  settings.drawn = options.gather;
  settings.ownData = options.dataDir.empty();
  bool lastFrame = false;
  // Declared before the bench, so it is destroyed after it: the bench is given its backend and
  // callbacks that refer to it.
  std::unique_ptr<Launcher::DesktopOutput> output;
  if (!options.headless) {
    std::string error;
    Engine::WindowOptions window = WindowFor(options);
    window.swapInterval = 0;  // measure the frame, not the display's refresh
    output = Launcher::DesktopOutput::Open(window, error);
    if (!output) {
      std::cerr << "tiltcrush: " << error << "\n";
      return 1;
    }
    settings.backend = &output->Backend();
    // A screenshot of the last measured frame shows what the figures were measured on.
    settings.present = [&output, &options, &lastFrame] {
      // The pixels are read before Present, since the back buffer's contents are undefined once
      // the buffers are swapped.
      if (lastFrame && !options.screenshot.empty()) {
        std::string shotError;
        if (output->Screenshot(options.screenshot, shotError)) {
          std::printf("tiltcrush: screenshot of the last frame written to %s\n", options.screenshot.c_str());
        } else {
          std::cerr << "tiltcrush: " << shotError << "\n";
        }
      }
      output->Present();
    };
    settings.attach = [&output](Engine::Scene& scene) { output->Attach(scene); };
  }
  Launcher::CrowdBench bench(db, settings);
  if (!bench.Ready()) {
    std::cerr << "tiltcrush: " << bench.Error() << "\n";
    return 1;
  }
  for (int64_t frame = 1;; ++frame) {
    // Set before Step, because the present callback reads the flag while the frame is being shown.
    lastFrame = frame == settings.frames;
    if (!bench.Step()) break;
  }
  std::printf("%s\n", bench.Line(output ? "in the window" : nullptr).c_str());
  // The window's callbacks hold a reference to the bench's scene, so they are cleared while the
  // bench is still alive.
  if (output) output->Detach();
  return 0;
}

int RunHeadless(const Launcher::Options& options, Engine::AssetDatabase& db) {
  Launcher::IdleTouches idle;
  Launcher::GameSession session(db, idle, SessionFor(options));
  if (!session.Ready()) return 1;
  // Defaults to the first level, not the player's saved one, so a plain run does not depend on
  // saved progress.
  const int64_t level = options.startLevel.value_or(0);
  session.StartLevel(level);
  // Any negative count, such as the default -1, means 600 frames, about 10 s at 1/60 s each. The
  // loop runs them all, even if the level ends earlier.
  const int64_t frames = options.frames >= 0 ? options.frames : 600;
  for (int64_t i = 0; i < frames; ++i) session.Step();
  std::printf("tiltcrush: level %lld, %lld frames, %.2f s of game time, %d characters\n",
              static_cast<long long>(level + 1), static_cast<long long>(frames),
              static_cast<double>(Engine::Time::GameTime()), session.Core().AiToKill());
  return 0;
}

}  // namespace

// Exit status is 2 for bad options, 1 when a mode cannot run or the asset check fails, and 0
// otherwise.
int main(int argc, char** argv) {
  std::string error;
  auto parsed = Launcher::ParseOptions(argc, argv, error);
  if (!parsed) {
    std::cerr << "tiltcrush: " << error << "\n" << Launcher::Usage();
    return 2;
  }
  Launcher::Options options = *parsed;
  if (options.help) {
    std::cout << Launcher::Usage();
    return 0;
  }
  if (options.assetsFolder.empty()) options.assetsFolder = TILTCRUSH_ASSETS_DIR;
  // The override comes first, so the claim below and everything that reads saved data see the
  // chosen folder.
  if (!options.dataDir.empty()) Engine::Platform::SetPersistentDataPath(options.dataDir);
  // Loading needs the component and asset classes registered, for the asset check as well as for
  // the database below.
  Launcher::RegisterAllTypes();

  // The check returns before the data folder is claimed. Its result is reduced to 0 or 1 because a
  // shell sees only the low eight bits of a status: 256 would read as success.
  if (options.checkAssets)
    return Launcher::CheckAssets(options.assetsFolder, BuildHost, std::cout) == 0 ? 0 : 1;
  Engine::Platform::ClaimPersistentDataPath();

  // Lives until main returns, so it outlasts every session and bench that borrows it.
  Engine::AssetDatabase db;
  if (!LoadAssets(options, db)) return 1;
  // The runner's own lines are the report; the game's chatter stays in the log.
  if ((options.autoplay && options.headless) || options.benchCrowd > 0 || options.contentReport)
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Warning);
  if (options.contentReport) {
    Launcher::ContentReportOptions report;
    report.firstLevel = options.startLevel.value_or(0);
    report.levels = options.levels.value_or(100);
    report.firstSeed = options.seed.value_or(1);
    return Launcher::RunContentReport(db, report, std::cout);
  }
  // Tested before headless because the benchmark handles both cases itself. The order of these
  // tests decides which mode wins when several are given: report, benchmark, headless, window.
  if (options.benchCrowd > 0) return RunBenchCrowd(options, db);
  if (options.headless) return options.autoplay ? RunAutoplay(options, db) : RunHeadless(options, db);
  return RunWindow(options, db);
}
