#pragma once
// The three strengths of a haptic pulse that game events ask for.
//
//   VibrationType     — SMALL, MEDIUM, BIG, ordered by strength (the throttle compares them)
//   VibrationTypeName — "SMALL", "MEDIUM", "BIG"; any other value prints as its number

#include <cstdint>
#include <string>

namespace Vorn::Toolkit {

enum class VibrationType : int32_t { SMALL = 0, MEDIUM = 1, BIG = 2 };

std::string VibrationTypeName(VibrationType type);

}  // namespace Vorn::Toolkit
