// One physics step of a tilting kinematic level carrying a crowd of N characters, each with a
// small trigger on a layer that pairs only with the ball's, and the ball rolling on it; a few
// characters turn every step, as pushed ones do. Grouped (the default: one broadphase entry per
// body and layer) against one entry per trigger. And the ground probe's sphere cast, which must
// not allocate.

#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>

#include "engine/alloc_counter.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"

namespace {

using namespace Engine;

constexpr float kStep = 0.02f;

// Bullet allocates through its own hooks, not operator new: count those too.
std::atomic<int64_t> g_bulletAllocations{0};
void* CountingAlloc(std::size_t size) {
  g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}
void CountingFree(void* p) {
  std::free(p);
}

struct AllocationProbe {
  AllocationProbe() { btAlignedAllocSetCustom(CountingAlloc, CountingFree); }
  ~AllocationProbe() { btAlignedAllocSetCustom(nullptr, nullptr); }
  void Start() {
    heap = AllocationCount();
    bullet = g_bulletAllocations.load();
  }
  void Report(benchmark::State& state, const char* name) const {
    const double n = static_cast<double>(state.iterations());
    state.counters[name] =
        static_cast<double>(AllocationCount() - heap + g_bulletAllocations.load() - bullet) / n;
  }
  int64_t heap = 0, bullet = 0;
};

// Tilts the level back and forth about the point under the ball, like the game's tilting level,
// and turns a few characters a little, like pushed ones.
class Driver : public Component {
 public:
  Rigidbody* level = nullptr;
  Engine::Transform* ball = nullptr;
  std::vector<Engine::Transform*> crowd;
  float time = 0;
  std::size_t next = 0;
  void FixedUpdate() override {
    time += Time::DeltaTime();
    const float x = 12 * std::sin(time * 1.3f), z = 12 * std::sin(time * 0.9f + 1);
    const Quaternion target = Math::Euler({x, 0, z});
    const Vector3 pivot = ball->Position() - Vector3(0, 0.5f, 0);
    const Quaternion q = target * glm::inverse(level->Rotation());
    level->MovePosition(pivot + q * (level->Position() - pivot));
    level->MoveRotation(target);
    for (int i = 0; i < 8 && !crowd.empty(); ++i, next = (next + 1) % crowd.size())
      crowd[next]->SetLocalEulerAngles({10 * std::sin(time + static_cast<float>(next)), 0, 0});
  }
};

struct CrowdLevel {
  Scene scene;
  GameObject* ball = nullptr;

  CrowdLevel(int characters, bool group) {
    Log::SetConsoleLevel(LogLevel::Error);
    PhysicsLayers::ResetToDefaults();
    PhysicsLayers::SetLayerName(8, "Ball");
    PhysicsLayers::SetLayerName(10, "Crowd");
    for (int layer = 0; layer < PhysicsLayers::kCount; ++layer)
      if (layer != 8) PhysicsLayers::IgnoreLayerCollision(10, layer);
    scene.GetClock().fixedDeltaTime = kStep;
    PhysicsWorld::Of(scene)->SetGroupTriggers(group);

    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(characters))));
    const float spacing = 1.0f, extent = static_cast<float>(side) * spacing + 10;
    GameObject& level = scene.CreateGameObject("Level");
    level.AddComponent<Rigidbody>().isKinematic = true;
    GameObject& ground = scene.CreateGameObject("Ground", &level.Transform());
    ground.Transform().SetLocalPosition({0, -0.5f, 0});
    ground.Transform().SetLocalScale({extent, 1, extent});
    ground.AddComponent<MeshCollider>().mesh = "box";
    GameObject& crowdRoot = scene.CreateGameObject("Crowd", &level.Transform());

    auto& driver = scene.CreateGameObject("Driver").AddComponent<Driver>();
    driver.level = level.GetComponent<Rigidbody>();
    for (int i = 0; i < characters; ++i) {
      GameObject& guy = scene.CreateGameObject("Guy", &crowdRoot.Transform());
      guy.SetLayer(10);
      const float x = (static_cast<float>(i % side) - static_cast<float>(side) * 0.5f) * spacing;
      const float z = (static_cast<float>(i / side) - static_cast<float>(side) * 0.5f) * spacing;
      guy.Transform().SetLocalPosition({x, 0, z});
      auto& box = guy.AddComponent<BoxCollider>();
      box.isTrigger = true;
      box.size = {0.3f, 0.8f, 0.3f};
      box.center = {0, 0.4f, 0};
      driver.crowd.push_back(&guy.Transform());
    }
    ball = &scene.CreateGameObject("Ball");
    ball->SetLayer(8);
    ball->Transform().SetPosition({0.5f, 0.5f, 0.5f});
    auto& body = ball->AddComponent<Rigidbody>();
    body.SetSleepThreshold(0);
    body.collisionDetection = CollisionDetectionMode::Continuous;
    ball->AddComponent<SphereCollider>();
    driver.ball = &ball->Transform();
  }
  ~CrowdLevel() { PhysicsLayers::ResetToDefaults(); }
};

void BM_TiltingCrowdStep(benchmark::State& state) {
  const int characters = static_cast<int>(state.range(0));
  CrowdLevel level(characters, state.range(1) != 0);
  AllocationProbe allocations;
  for (int i = 0; i < 100; ++i) level.scene.Frame(kStep);  // settle and warm every buffer
  allocations.Start();
  for (auto _ : state) level.scene.Frame(kStep);  // exactly one physics step each
  const double steps = static_cast<double>(state.iterations());
  allocations.Report(state, "allocs_per_step");
  state.counters["ns_per_trigger"] = benchmark::Counter(
      static_cast<double>(characters) * steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["broadphase_entries"] = PhysicsWorld::Of(level.scene)->CollisionObjectCount();
  state.SetLabel(state.range(1) ? "grouped" : "one entry per trigger");
}
BENCHMARK(BM_TiltingCrowdStep)
    ->ArgNames({"triggers", "grouped"})
    ->Args({1000, 1})
    ->Args({5000, 1})
    ->Args({10000, 1})
    ->Args({1000, 0})
    ->Args({5000, 0})
    ->Unit(benchmark::kMicrosecond);

void BM_GroundProbeSphereCast(benchmark::State& state) {
  CrowdLevel level(1000, true);
  level.scene.Frame(kStep);
  Physics::SetAutoSyncTransforms(false);
  std::array<RaycastHit, 128> hits;
  const uint32_t mask = ~PhysicsLayers::GetMask({"Ball"});
  int found = Physics::SphereCastNonAlloc({2, 20, 2}, 0.5f, {0, -1, 0}, hits, 25,
                                          mask);  // warms the scratch
  const int64_t allocsBefore = AllocationCount();
  for (auto _ : state) {
    found = Physics::SphereCastNonAlloc({2, 20, 2}, 0.5f, {0, -1, 0}, hits, 25, mask);
    benchmark::DoNotOptimize(found);
  }
  state.counters["hits"] = found;
  state.counters["allocs_per_cast"] =
      static_cast<double>(AllocationCount() - allocsBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GroundProbeSphereCast)->Unit(benchmark::kMicrosecond);

}  // namespace
