#pragma once
// AmbianceHide: shows the renderer on its object only in ambiances that do not list `id` among
// their hidden elements (the fire variant decides while it is in use).
//
// It follows every ambiance change from its first frame on, even with autoApply off (which only
// skips the first application). A destroyed applier is never called again: it listens as owner.

#include <string>

#include "ambiance/ambiance_special_color.h"
#include "engine/reflect.h"

namespace Ambiance {

class AmbianceHide : public AmbianceSpecialBase {
 public:
  std::string id;

  void OnStart() override;
  void Apply() override;

  static void Reflect(Engine::Fields<AmbianceHide>& f) {
    f.Inherit<AmbianceSpecialBase>().Field("id", &AmbianceHide::id);
  }
};

}  // namespace Ambiance
