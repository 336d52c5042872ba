/*
 * Finds the tuning asset through the nearest provider and keeps it in a mutable reference, so that
 * even the const getter can skip the search on later calls.
 */
#include "gameflow/core_behaviour.h"

#include "engine/game_object.h"

const ::CoreDef* CoreBehaviour::CoreDef() const {
  if (const ::CoreDef* cached = coreDef.Get()) return cached;
  const auto* provider = GetComponentInParent<CoreDefProvider>();
  if (!provider) {
    throw CoreDefMissing("Object " + GameObject().Name() +
                         " is a CoreBehaviour but not a child of a CoreDefProvider and cannot "
                         "get a CoreDef reference");
  }
  coreDef = provider->coreDef.Get();
  return coreDef.Get();
}

void CoreDefProvider::Reflect(Engine::Fields<CoreDefProvider>& f) {
  f.Field("coreDef", &CoreDefProvider::coreDef);
}
