#pragma once
// AmbiancePrefabSpawner: a template spawner whose template comes from the ambiance in use (the
// fire variant while it is in use): the `specialPrefabs` entry named `prefabId`.
//
// On every ambiance change a different template replaces the instance, placed at one random point
// of the segment between the entry's two offsets; the same template stays where it is, and an
// ambiance without an entry keeps what was spawned before. The pool callbacks are the base
// spawner's: a reused spawner shows its current template again at its origin.

#include <string>

#include "engine/reflect.h"
#include "toolkit/pooling/prefab_spawner.h"

namespace Ambiance {

class AmbiancePrefabSpawner : public Vorn::Toolkit::PrefabSpawner {
 public:
  std::string prefabId;

  // Replaces the base creation step, which would spawn the designer-set template.
  void Awake() override;

  static void Reflect(Engine::Fields<AmbiancePrefabSpawner>& f) {
    f.Inherit<Vorn::Toolkit::PrefabSpawner>().Field("prefabId", &AmbiancePrefabSpawner::prefabId);
  }

 private:
  void OnAmbianceChange();
};

}  // namespace Ambiance
