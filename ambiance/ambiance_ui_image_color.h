#pragma once
// AmbianceUIImageColor: tints the UI image on its object with the colour the current (base, never
// fire) ambiance gives the special-colour id `id`, and again after every ambiance change.
//
// With autoApply off the first tint waits for the next change. A destroyed applier is never
// called again: it listens as owner.

#include <string>

#include "ambiance/ambiance_special_color.h"
#include "engine/reflect.h"

namespace Ambiance {

class AmbianceUIImageColor : public AmbianceSpecialBase {
 public:
  std::string id;

  void OnStart() override;
  void Apply() override;

  static void Reflect(Engine::Fields<AmbianceUIImageColor>& f) {
    f.Inherit<AmbianceSpecialBase>().Field("id", &AmbianceUIImageColor::id);
  }
};

}  // namespace Ambiance
