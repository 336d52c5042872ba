#include "toolkit/register_types.h"

#include "engine/registry.h"
#include "toolkit/pooling/delayed_destroy.h"
#include "toolkit/pooling/pooled_object.h"
#include "toolkit/pooling/pools_manager.h"
#include "toolkit/pooling/prefab_spawner.h"

namespace Vorn::Toolkit {

void RegisterTypes() {
  Engine::TypeRegistry::Component<PooledObject>("PooledObject");
  Engine::TypeRegistry::Component<PoolsManager>("PoolsManager");
  Engine::TypeRegistry::Component<PrefabSpawner>("PrefabSpawner");
  Engine::TypeRegistry::Component<DelayedDestroy>("DelayedDestroy");
}

}  // namespace Vorn::Toolkit
