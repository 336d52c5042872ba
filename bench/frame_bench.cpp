// A whole headless frame of play (input, state machine, crowd, physics step, camera) on one
// section carrying a crowd of N characters, with the ball rolling round through it; and the
// warm-up of a level of 1,000 and 10,000 characters from warm pools. The drawn variant adds the renderer's
// gathering and batching (into the null backend): what the window pays before the GPU.

#include <memory>

#include <benchmark/benchmark.h>

#include "actors/ai_spawner.h"
#include "engine/alloc_counter.h"
#include "engine/engine.h"
#include "gameflow/core_controller.h"
#include "launcher/game_session.h"
#include "launcher/register_all.h"
#include "launcher/touch_sources.h"
#include "toolkit/vibration/vibration_manager.h"

namespace {

struct Arena {
  Engine::AssetDatabase db;
  Section* section = nullptr;
  AISpawner* spawner = nullptr;
  Launcher::SwingDrag drag;
  std::unique_ptr<Launcher::GameSession> session;

  explicit Arena(int32_t crowd, bool render = false) {
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
    Launcher::RegisterAllTypes();
    db.LoadFolder(TILTCRUSH_ASSETS_DIR);
    section = db.Load<Section>("bench/crowd_arena");
    if (!section) return;
    spawner = section->GameObject().GetComponentInChildren<AISpawner>(true);
    spawner->count = crowd;
    session = std::make_unique<Launcher::GameSession>(
        db, drag, Launcher::SessionOptions{.render = render, .onlySection = "bench/crowd_arena"});
    if (!session->Ready()) session.reset();
    Vorn::Toolkit::VibrationManager::SetLogEnabled(false);
  }
  void Warmup() { session->StartLevel(0); }
};

// state.range(1) on: the frame also gathers what it would draw, into the null backend.
void BM_Frame(benchmark::State& state) {
  Arena arena(static_cast<int32_t>(state.range(0)), state.range(1) != 0);
  if (!arena.session) {
    state.SkipWithError("missing bench/crowd_arena");
    return;
  }
  arena.Warmup();
  for (int i = 0; i < 120; ++i) arena.session->Step();
  const int64_t allocsBefore = Engine::AllocationCount();
  for (auto _ : state) arena.session->Step();
  const double frames = static_cast<double>(state.iterations());
  const double crowd = static_cast<double>(arena.session->Core().AiToKill());
  state.counters["characters"] = crowd;
  state.counters["allocs_per_frame"] = static_cast<double>(Engine::AllocationCount() - allocsBefore) / frames;
  state.counters["ns_per_character"] =
      benchmark::Counter(crowd * frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Frame)
    ->ArgsProduct({{100, 1000, 5000, 10000}, {0, 1}})
    ->ArgNames({"crowd", "drawn"})
    ->Unit(benchmark::kMicrosecond);

// The warm-up a player waits for between levels: the old level's crowd goes back to the pools
// and the new one comes out of them.
void BM_WarmupFromWarmPools(benchmark::State& state) {
  Arena arena(static_cast<int32_t>(state.range(0)));
  if (!arena.session) {
    state.SkipWithError("missing bench/crowd_arena");
    return;
  }
  arena.Warmup();  // fills the pools
  arena.session->Step();
  for (auto _ : state) {
    arena.Warmup();
    state.PauseTiming();
    arena.session->Step();  // the old level goes at the end of the frame
    state.ResumeTiming();
  }
  state.counters["characters"] = static_cast<double>(arena.session->Core().AiToKill());
}
BENCHMARK(BM_WarmupFromWarmPools)
    ->Arg(1000)
    ->Arg(10000)
    ->ArgName("crowd")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace
