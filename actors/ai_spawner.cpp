#include "actors/ai_spawner.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/log.h"
#include "toolkit/pooling/pools_manager.h"

namespace {

// How many instances the pools hold of fx's template: at most that many are out at once.
int32_t PooledCount(const Vorn::Toolkit::FX* fx) {
  Vorn::Toolkit::PoolsManager* pools = Vorn::Toolkit::PoolsManager::Instance();
  if (!fx || !pools) return 0;
  const Vorn::Toolkit::PoolsManager::Pool* pool = pools->GetPoolId(fx->GameObject().GetInstanceID());
  return pool ? pool->totalObjectsCount : 0;
}

}  // namespace

AI* AISpawner::GetPrefab() const {
  if (forcePrefab) return forcePrefab.Get();
  const ::CoreDef* def = CoreDef();
  Engine::GameObject* root = def ? def->enemy.prefab.Get() : nullptr;
  return root ? root->GetComponent<AI>() : nullptr;
}

int32_t AISpawner::ForeachSpawnPos(const std::function<void(const Engine::Vector3&, int32_t)>& action) {
  if (!positionsProvider || count <= 0) return 0;
  const Engine::Vector3 origin = Transform().Position();
  return positionsProvider->ForEachPosition(
      count, [&](const Engine::Vector2& p, int32_t i) { action(origin + Engine::Vector3(p.x, 0, p.y), i); });
}

void AISpawner::Spawn(RollingBall* target) {
  AIManager* manager = AIManager::Instance();
  if (!manager) {
    Engine::Log::Error("AISpawner " + Name() + " found no AIManager in the scene", this);
    return;
  }
  // Looked up once for the whole crowd: the template, the parent, its inverse (what placing
  // each character at its world point would work out again) and the facing are the same for
  // every character.
  AI* prefab = GetPrefab();
  Engine::Transform* parent = Transform().Parent();
  const Engine::Matrix4 toParent = parent ? parent->WorldToLocalMatrix() : Engine::Matrix4(1.0f);
  const Engine::Quaternion world = Engine::Math::Euler({0, 180, 0});  // facing world -z
  const Engine::Quaternion facing = parent ? parent->InverseTransformRotation(world) : world;
  // The crowd's parent also holds each crushed character's puff for a while: with room for the
  // crowd and every puff the pools hold, a crush attaches its puff without growing the list.
  if (parent && count > 0) {
    const int32_t puffs = prefab ? PooledCount(prefab->killFx.Get()) : 0;
    parent->ReserveChildren(parent->Children().size() + static_cast<std::size_t>(count + puffs));
  }
  const int32_t found = ForeachSpawnPos([&](const Engine::Vector3& position, int32_t) {
    if (!prefab) return;
    const Engine::Vector3 local =
        parent ? Engine::Vector3(toParent * Engine::Vector4(position, 1.0f)) : position;
    manager->Spawn(*prefab, target, local, facing, parent);
  });
  if (found < count)
    Engine::Log::Warning(
        fmt::format("AISpawner {0}: its layout has room for {1} of its {2} characters", Name(), found, count),
        this);
}
