// Taking objects out of a warm pool and putting them back, as effects and characters do all
// game long. The pool must not touch the heap once warm: allocs_per_cycle is the number of heap
// allocations per take-out and release pair, and must read 0.

#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/alloc_counter.h"
#include "engine/engine.h"
#include "toolkit/pooling/delayed_destroy.h"
#include "toolkit/pooling/pooled_object.h"
#include "toolkit/pooling/pools_manager.h"
#include "toolkit/register_types.h"

namespace {

using Vorn::Toolkit::DelayedDestroy;
using Vorn::Toolkit::PooledObject;
using Vorn::Toolkit::PoolsManager;

// An effect-like template: a marker and a listener on the root, a listener on a child, so the
// listener walk has something to visit.
PooledObject& MakeSpark(Engine::Scene& templates) {
  Engine::GameObject& root = templates.CreateGameObject("Spark");
  PooledObject& marker = root.AddComponent<PooledObject>();
  root.AddComponent<DelayedDestroy>().delay = 1;
  templates.CreateGameObject("Trail", &root.Transform()).AddComponent<DelayedDestroy>().delay = 1;
  return marker;
}

// range(0) objects out, then all back, per iteration; activate = what game code does in between.
void RunCycles(benchmark::State& state, bool activate) {
  Vorn::Toolkit::RegisterTypes();
  Engine::Scene templates(Engine::SceneOptions{.playing = false});
  Engine::Scene game;
  game.CreateGameObject("Pools").AddComponent<PoolsManager>();
  Engine::Transform& user = game.CreateGameObject("Effects").Transform();
  PooledObject& spark = MakeSpark(templates);
  const auto wave = static_cast<std::size_t>(state.range(0));
  std::vector<PooledObject*> out(wave);

  auto cycle = [&] {
    for (std::size_t i = 0; i < wave; ++i) {
      out[i] = PoolsManager::InstantiatePrefab(&spark, &user, Engine::Vector3(0),
                                               Engine::Quaternion(0, 0, 0, 0), false);
      if (activate) out[i]->GameObject().SetActive(true);
    }
    for (PooledObject* item : out) PoolsManager::ReleaseObject(&item->GameObject());
  };
  cycle();  // creates the instances and grows every buffer to its working size
  cycle();

  const int64_t before = Engine::AllocationCount();
  int64_t cycles = 0;
  for (auto _ : state) {
    cycle();
    ++cycles;
  }
  const int64_t allocations = Engine::AllocationCount() - before;
  const auto pairs = static_cast<double>(cycles) * static_cast<double>(wave);
  state.counters["allocs_per_cycle"] = pairs > 0 ? static_cast<double>(allocations) / pairs : 0;
  state.SetItemsProcessed(cycles * static_cast<int64_t>(wave));
}

void BM_PoolTakeAndRelease(benchmark::State& state) {
  RunCycles(state, false);
}
BENCHMARK(BM_PoolTakeAndRelease)->Arg(1)->Arg(64);

// The same with activation between take-out and release; the scene's activation walk is
// counted too.
void BM_PoolTakeActivateAndRelease(benchmark::State& state) {
  RunCycles(state, true);
}
BENCHMARK(BM_PoolTakeActivateAndRelease)->Arg(1)->Arg(64);

}  // namespace
