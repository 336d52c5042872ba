// A crowd that is not pooled leaves the registry one character at a time when its level is
// destroyed while still listed. Each leave must cost the same whatever the crowd's size, so the
// time per character (items_per_second) stays flat from a thousand characters to sixteen times
// more.

#include <cstdint>

#include <benchmark/benchmark.h>

#include "actors/ai.h"
#include "engine/engine.h"

namespace {

void BM_DestroyListedCrowd(benchmark::State& state) {
  Engine::Scene scene;
  scene.CreateGameObject("Crowd").AddComponent<AIManager>();
  AIManager& manager = *AIManager::Instance();
  const auto count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    Engine::GameObject& level = scene.CreateGameObject("Level");
    for (int i = 0; i < count; ++i) {
      Engine::GameObject& go = scene.CreateGameObject("Character", &level.Transform());
      manager.Register(go.AddComponent<AI>());
    }
    state.ResumeTiming();
    scene.Destroy(&level);
    scene.Frame(0.02f);  // destructions happen at the end of the frame
    if (!manager.allAis.empty()) state.SkipWithError("characters left listed");
  }
  state.SetItemsProcessed(state.iterations() * count);
}

}  // namespace

BENCHMARK(BM_DestroyListedCrowd)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
