#pragma once
// Float to integer conversions for displayed numbers.
//
//   ToInt64Clamped(v) / ToInt32Clamped(v) — v truncated towards zero, held to the integer's
//                                            range; NaN gives 0
//
// A plain static_cast is undefined outside the target's range, and a roll between two values
// near the ends of the range computed in single precision lands just outside it.

#include <cstdint>

namespace Vorn::Toolkit::UI {

int64_t ToInt64Clamped(float v);
int32_t ToInt32Clamped(float v);

}  // namespace Vorn::Toolkit::UI
