#include "toolkit/random/random_extensions.h"

#include <algorithm>
#include <string>

namespace Vorn::Toolkit {

bool RandomExtensions::Bool(Engine::SeededRandom& random) {
  return random.NextDouble() >= 0.5;
}

int32_t RandomExtensions::MinMax(Engine::SeededRandom& random, int32_t a, int32_t b) {
  if (a == b) return a;
  const int32_t lo = std::min(a, b);
  const int32_t hi = std::max(a, b);
  // The span reaches 2^32 for the full int32 range, so it is computed wide; the sum cannot leave
  // [lo, hi] because the offset is below the span.
  const int64_t span = static_cast<int64_t>(hi) - lo + 1;
  return static_cast<int32_t>(lo + random.Next() % span);
}

float RandomExtensions::MinMax(Engine::SeededRandom& random, float min, float max) {
  return static_cast<float>(min + (static_cast<double>(max) - min) * random.NextDouble());
}

int32_t RandomExtensions::ListIndex(Engine::SeededRandom& random, int32_t listCount) {
  // Clamped only so that a nonsense count cannot overflow; counts below 1 have no valid index.
  return MinMax(random, 0, std::max(listCount, INT32_MIN + 1) - 1);
}

RandomState RandomExtensions::Save(const Engine::SeededRandom& random) {
  const Engine::SeededRandom::State bytes = random.SaveState();
  return RandomState{std::vector<uint8_t>(bytes.begin(), bytes.end())};
}

Engine::SeededRandom RandomExtensions::Restore(const RandomState& state) {
  if (state.State.size() != Engine::SeededRandom::kStateSize) {
    throw std::invalid_argument("RandomExtensions::Restore: a generator state is " +
                                std::to_string(Engine::SeededRandom::kStateSize) + " bytes, got " +
                                std::to_string(state.State.size()));
  }
  Engine::SeededRandom::State bytes{};
  std::copy(state.State.begin(), state.State.end(), bytes.begin());
  return Engine::SeededRandom::FromState(bytes);
}

}  // namespace Vorn::Toolkit
