#include "toolkit/ui/number_cast.h"

#include <cmath>
#include <limits>

namespace Vorn::Toolkit::UI {

namespace {

// The bounds are compared as powers of two, which a float holds exactly: the integer maximum
// itself rounds up to 2^(bits-1) in a float and so must not be the test.
template <class Int>
Int Clamped(float v) {
  if (std::isnan(v)) return 0;
  constexpr float upper = -static_cast<float>(std::numeric_limits<Int>::min());  // 2^(bits-1)
  if (v >= upper) return std::numeric_limits<Int>::max();
  if (v <= -upper) return std::numeric_limits<Int>::min();
  return static_cast<Int>(v);
}

}  // namespace

int64_t ToInt64Clamped(float v) {
  return Clamped<int64_t>(v);
}
int32_t ToInt32Clamped(float v) {
  return Clamped<int32_t>(v);
}

}  // namespace Vorn::Toolkit::UI
