#pragma once
// AISpawner: creates a section's characters at the positions its layout gives, as siblings of
// the spawner, each facing world -z. Offsets are added along the world axes: the spawner's
// rotation and scale are not applied. A position the layout cannot use (a grid point over a hole
// or an obstacle) is made up for by the next one, so the spawner places its full count when the
// layout has room for it; when not, it warns, and the asset check reports it.

#include <functional>

#include "actors/ai.h"
#include "actors/positions.h"
#include "gameflow/core_behaviour.h"

class AISpawner : public CoreBehaviour {
 public:
  Engine::Ref<AI> forcePrefab;
  int32_t count = 0;
  Engine::Ref<IPositionsProvider> positionsProvider;
  bool drawGizmosInPlayMode = false;

  void Spawn(RollingBall* target);
  AI* GetPrefab() const;
  // Walks the layout until count positions are found or it has none left, skipping the unusable
  // ones; returns how many were found, fewer than count when the layout cannot fit them.
  int32_t ForeachSpawnPos(const std::function<void(const Engine::Vector3&, int32_t)>& action);

  static void Reflect(Engine::Fields<AISpawner>& f) {
    f.Field("forcePrefab", &AISpawner::forcePrefab)
        .Field("count", &AISpawner::count, Engine::DesignerLimits::kObjectsPerSetting)
        .Field("positionsProvider", &AISpawner::positionsProvider)
        .Field("drawGizmosInPlayMode", &AISpawner::drawGizmosInPlayMode);
  }
};
