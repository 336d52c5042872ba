#include "ambiance/ambiance_special_color.h"

namespace Ambiance {

void AmbianceSpecialBase::OnStart() {
  if (autoApply) Apply();
}

void AmbianceSpecialColor::Apply() {
  appliedId_ = id;
  ++applyCount_;
}

}  // namespace Ambiance
