#include "ambiance/register_types.h"

#include "ambiance/ambiance_special_color.h"

namespace Ambiance {

void RegisterAmbianceTypes() {
  Engine::TypeRegistry::Component<AmbianceSpecialColor>("AmbianceSpecialColor");
}

}  // namespace Ambiance
