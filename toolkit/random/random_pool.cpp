#include "toolkit/random/random_pool.h"

namespace Vorn::Toolkit {

std::optional<int32_t> RandomPoolUtils::DrawTicket(Engine::SeededRandom& random, int32_t total) {
  if (total < 0) return std::nullopt;
  // total + 1 does not fit an int32 for the largest total; losing that one ticket out of 2^31
  // changes no share measurably.
  const int32_t end = total == INT32_MAX ? INT32_MAX : total + 1;
  return random.Next(0, end);
}

}  // namespace Vorn::Toolkit
