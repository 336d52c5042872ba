// Level generation on the shipped progression, as a warm-up does it: one list per level index,
// fresh seed each time.

#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "actors/register_types.h"
#include "engine/assets.h"
#include "engine/log.h"
#include "gameflow/core_def.h"
#include "gameflow/level_generator.h"
#include "gameflow/register_types.h"

namespace {

const CoreDef* ShippedCoreDef() {
  static Engine::AssetDatabase* db = [] {
    RegisterGameflowTypes();
    RegisterActorsTypes();
    // Refilled classes are logged at info level; that is not what we measure.
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Warning);
    auto* database = new Engine::AssetDatabase;
    database->LoadFolder(TILTCRUSH_ASSETS_DIR);
    return database;
  }();
  return db->Load<CoreDef>("CoreDef");
}

void BM_GenerateLevel(benchmark::State& state) {
  const CoreDef* core = ShippedCoreDef();
  if (!core) {
    state.SkipWithError("assets/CoreDef.json did not load");
    return;
  }
  const int64_t levelIdx = state.range(0);
  int32_t seed = 0;
  std::vector<Section*> previous;
  for (auto _ : state) {
    Engine::SeededRandom random(seed++);
    previous = LevelGenerator::GenerateLevel(*core, levelIdx, random, nullptr, &previous);
    benchmark::DoNotOptimize(previous.data());
  }
  state.counters["sections"] = static_cast<double>(previous.size());
}

BENCHMARK(BM_GenerateLevel)->Arg(0)->Arg(5)->Arg(20)->Arg(50)->Arg(1000);

}  // namespace
