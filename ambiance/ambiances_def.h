#pragma once
// AmbiancesDef: the game's ambiance catalogue.
//
//   defaultFogDistance — fog of the ambiances that have none of their own
//   ambiances          — every ambiance; the player's stored index selects one
//   specialsMatRef     — the special materials that exist, each built from a reference material
//
// Data asset: {"type": "AmbiancesDef", "fields": {"defaultFogDistance": {"asset": ...},
//   "ambiances": [{"asset": ...}, ...], "specialsMatRef": [{"id": "level", "materialRef":
//   {"asset": ...}, "flippable": false}, ...]}}

#include <string>
#include <vector>

#include "ambiance/ambiance_def.h"
#include "ambiance/fog_distance.h"
#include "engine/asset.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/render/material.h"

namespace Ambiance {

struct SpecialMatDef {
  std::string id;
  Engine::Ref<Engine::Material> materialRef;
  bool flippable = false;  // also build a copy with the main texture upside down

  static void Reflect(Engine::Fields<SpecialMatDef>& f) {
    f.Field("id", &SpecialMatDef::id)
        .Field("materialRef", &SpecialMatDef::materialRef)
        .Field("flippable", &SpecialMatDef::flippable);
  }
};

class AmbiancesDef : public Engine::Asset {
 public:
  Engine::Ref<FogDistance> defaultFogDistance;
  std::vector<Engine::Ref<AmbianceDef>> ambiances;
  std::vector<SpecialMatDef> specialsMatRef;

  const std::vector<Engine::Ref<AmbianceDef>>& GetAmbiancesList() const { return ambiances; }

  static void Reflect(Engine::Fields<AmbiancesDef>& f) {
    f.Field("defaultFogDistance", &AmbiancesDef::defaultFogDistance)
        .Field("ambiances", &AmbiancesDef::ambiances)
        .Field("specialsMatRef", &AmbiancesDef::specialsMatRef);
  }
};

}  // namespace Ambiance
