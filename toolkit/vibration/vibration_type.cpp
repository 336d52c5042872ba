/*
 * Gives log messages a readable name for a pulse strength.
 */
#include "toolkit/vibration/vibration_type.h"

namespace Vorn::Toolkit {

std::string VibrationTypeName(VibrationType type) {
  switch (type) {
    case VibrationType::SMALL:
      return "SMALL";
    case VibrationType::MEDIUM:
      return "MEDIUM";
    case VibrationType::BIG:
      return "BIG";
  }
  // Reached by values cast from outside the enum: 7 gives "7".
  return std::to_string(static_cast<int32_t>(type));
}

}  // namespace Vorn::Toolkit
