#pragma once
// FogDistance: where the scene fog starts and where it is complete, in scene distance units.
// A data asset so that several ambiances can share one pair, and an ambiance can leave it unset
// to take the catalogue's default.

#include "engine/asset.h"
#include "engine/reflect.h"

namespace Ambiance {

class FogDistance : public Engine::Asset {
 public:
  float start = 240;
  float end = 500;

  static void Reflect(Engine::Fields<FogDistance>& f) {
    f.Field("start", &FogDistance::start).Field("end", &FogDistance::end);
  }
};

}  // namespace Ambiance
