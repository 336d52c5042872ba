#pragma once
// AmbianceSpecialColorArray: puts several special materials into chosen slots of the renderer.
//
// All or nothing for unknown ids: one id the controller does not have leaves the whole renderer
// as it was. A slot outside the renderer is logged and skipped; the other slots are written.
// Flipped variants are never used here.

#include <cstdint>
#include <string>
#include <vector>

#include "ambiance/ambiance_special_color.h"
#include "engine/reflect.h"

namespace Ambiance {

struct MaterialOverride {
  int32_t rendererIdx = 0;
  std::string specialMatId;

  static void Reflect(Engine::Fields<MaterialOverride>& f) {
    f.Field("rendererIdx", &MaterialOverride::rendererIdx)
        .Field("specialMatId", &MaterialOverride::specialMatId);
  }
};

class AmbianceSpecialColorArray : public AmbianceSpecialBase {
 public:
  std::vector<MaterialOverride> ids;

  void Apply() override;

  static void Reflect(Engine::Fields<AmbianceSpecialColorArray>& f) {
    f.Inherit<AmbianceSpecialBase>().Field("ids", &AmbianceSpecialColorArray::ids);
  }
};

}  // namespace Ambiance
