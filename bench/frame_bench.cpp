// A whole headless frame of play (input, state machine, crowd, physics step, camera) on one
// section carrying a crowd of N characters, the ball steered round through it as --bench-crowd
// does; and the warm-up of a level of 1,000 and 10,000 characters from warm pools. The drawn
// variant adds the renderer's gathering and batching (into the null backend): what the window
// pays before the GPU.

#include <algorithm>
#include <chrono>
#include <memory>

#include <benchmark/benchmark.h>

#include "actors/ai_spawner.h"
#include "engine/alloc_counter.h"
#include "engine/engine.h"
#include "gameflow/core_controller.h"
#include "launcher/crowd_bench.h"
#include "launcher/game_session.h"
#include "launcher/register_all.h"
#include "launcher/scratch_data_folder.h"
#include "launcher/touch_sources.h"
#include "toolkit/vibration/vibration_manager.h"

namespace {

struct Arena {
  Launcher::ScratchDataFolder data;  // the player's saved level stays where it was
  Engine::AssetDatabase db;
  Section* section = nullptr;
  AISpawner* spawner = nullptr;
  Launcher::SwingDrag drag;
  Engine::Ref<RollingBall> ball;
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
  // A frame with the benchmark's player steering the ball round the crowd, crushing as it goes.
  void Step() {
    Launcher::SteerRoundCrowd(*session, drag, ball);
    session->Step();
  }
};

// state.range(1) on: the frame also gathers what it would draw, into the null backend.
void BM_Frame(benchmark::State& state) {
  Arena arena(static_cast<int32_t>(state.range(0)), state.range(1) != 0);
  if (!arena.session) {
    state.SkipWithError("missing bench/crowd_arena");
    return;
  }
  // As in --bench-crowd: a first level fills the pools and the memory of its crushes' sounds,
  // and the frames measured are those of the next, past the ad service's start-up.
  for (int level = 0; level < 2; ++level) {
    arena.Warmup();
    for (int i = 0; i < 180; ++i) arena.Step();
  }
  const int64_t allocsBefore = Engine::AllocationCount();
  for (auto _ : state) arena.Step();
  const int64_t allocs = Engine::AllocationCount() - allocsBefore;  // before the counters' own
  const double frames = static_cast<double>(state.iterations());
  const double crowd = static_cast<double>(arena.session->Core().AiToKill());
  state.counters["characters"] = crowd;
  state.counters["crushed"] = static_cast<double>(arena.session->Core().AiKilled());
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
  state.counters["ns_per_character"] =
      benchmark::Counter(crowd * frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Frame)
    ->ArgsProduct({{100, 1000, 5000, 10000}, {0, 1}})
    ->ArgNames({"crowd", "drawn"})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000);  // 50 s of play, as --bench-crowd: the crowd is still being crushed

// The warm-up a player waits for between levels: the old level's crowd goes back to the pools
// and the new one comes out of them. state.range(1): frames of play before each warm-up (not
// timed), so the crowd put back has been crushed and scattered as a played level leaves it.
void BM_WarmupFromWarmPools(benchmark::State& state) {
  Arena arena(static_cast<int32_t>(state.range(0)));
  if (!arena.session) {
    state.SkipWithError("missing bench/crowd_arena");
    return;
  }
  arena.Warmup();  // fills the pools
  arena.session->Step();
  int64_t allocations = 0;
  double firstFrameMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int64_t i = 0; i < state.range(1); ++i) arena.Step();
    state.ResumeTiming();
    const int64_t before = Engine::AllocationCount();
    arena.Warmup();
    allocations += Engine::AllocationCount() - before;
    state.PauseTiming();
    // The old level goes at the end of this frame, and the new crowd's colliders enter the
    // physics world in its step: the player waits for it too, so it is reported beside.
    const auto frameStart = std::chrono::steady_clock::now();
    arena.session->Step();
    firstFrameMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count();
    state.ResumeTiming();
  }
  const double crowd = static_cast<double>(arena.session->Core().AiToKill());
  state.counters["characters"] = crowd;
  state.counters["first_frame_ms"] = firstFrameMs / static_cast<double>(state.iterations());
  state.counters["allocs_per_character"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations()) / std::max(crowd, 1.0);
}
BENCHMARK(BM_WarmupFromWarmPools)
    ->ArgsProduct({{1000, 10000}, {0, 300}})
    ->ArgNames({"crowd", "played"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace
