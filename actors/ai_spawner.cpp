/*
 * Places a section's characters by walking a layout and handing each usable position to the
 * AIManager, which creates and lists the character. ForeachSpawnPos does the walking and Spawn
 * supplies the action, turning each character once it exists. The prefab comes from forcePrefab if
 * set, otherwise from the core definition.
 */
#include "actors/ai_spawner.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/log.h"

AI* AISpawner::GetPrefab() const {
  if (forcePrefab) return forcePrefab.Get();
  const ::CoreDef* def = CoreDef();
  Engine::GameObject* root = def ? def->enemy.prefab.Get() : nullptr;
  return root ? root->GetComponent<AI>() : nullptr;
}

int32_t AISpawner::ForeachSpawnPos(const std::function<void(const Engine::Vector3&, int32_t)>& action) {
  if (!positionsProvider || count <= 0) return 0;
  const int32_t max = positionsProvider->GetMaxPositionCount();
  const Engine::Vector3 origin = Transform().Position();
  int32_t found = 0;
  // An unusable index uses up a step but not a place: with count 3 and index 1 unusable, indices
  // 0, 2 and 3 are used and 3 is returned.
  for (int32_t i = 0; i < max && found < count; ++i) {
    Engine::Vector2 p;
    int32_t layer = 0;
    if (!positionsProvider->GetPositionForIndex(i, p, layer)) continue;
    action(origin + Engine::Vector3(p.x, 0, p.y), i);
    ++found;
  }
  return found;
}

void AISpawner::Spawn(RollingBall* target) {
  AIManager* manager = AIManager::Instance();
  if (!manager) {
    Engine::Log::Error("AISpawner " + Name() + " found no AIManager in the scene", this);
    return;
  }
  const int32_t found = ForeachSpawnPos([&](const Engine::Vector3& position, int32_t) {
    AI* prefab = GetPrefab();
    if (!prefab) return;
    AI* ai = manager->Spawn(*prefab, target, position, Transform().Parent());
    if (!ai) return;
    // Facing world -z.
    ai->Transform().SetRotation(Engine::Math::Euler({0, 180, 0}));
  });
  if (found < count)
    Engine::Log::Warning(
        fmt::format("AISpawner {0}: its layout has room for {1} of its {2} characters", Name(), found, count),
        this);
}
