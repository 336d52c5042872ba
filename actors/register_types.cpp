#include "actors/register_types.h"

#include "actors/ai.h"
#include "actors/player.h"
#include "engine/registry.h"

void RegisterActorsTypes() {
  Engine::TypeRegistry::Component<Player>("Player");
  Engine::TypeRegistry::Component<AI>("AI");
}
