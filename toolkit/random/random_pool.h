#pragma once
// Weighted draws from designer-made pools.
//
//   RandomPoolElement<T> — one entry: an element and its integer weight (1 by default); read
//                          from assets as {"element": ..., "weight": ...}
//   RandomPoolUtils      — getPoolMaxValue (sum of the weights), DrawElementFromPool
//
// Entries with a weight below 1 are never drawn but still count in the sum, so a negative weight
// shrinks everybody else's share of the range. The ticket is drawn from [0, total] and the first
// drawable entry also owns ticket 0: with weights 1 and 1 the first entry wins 2 times in 3.
// A pool is a vector of values, so unlike serialized pools it has no empty entries to skip.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/random.h"
#include "engine/reflect.h"

namespace Vorn::Toolkit {

template <class T>
struct RandomPoolElement {
  T element{};
  int32_t weight = 1;

  static void Reflect(Engine::Fields<RandomPoolElement<T>>& f) {
    f.Field("element", &RandomPoolElement::element).Field("weight", &RandomPoolElement::weight);
  }
};

class RandomPoolUtils {
 public:
  // Wraps around on overflow instead of being undefined; a wrapped (negative) total draws nothing.
  template <class T>
  static int32_t getPoolMaxValue(const std::vector<RandomPoolElement<T>>& pool) {
    uint32_t total = 0;
    for (const RandomPoolElement<T>& entry : pool) total += static_cast<uint32_t>(entry.weight);
    return static_cast<int32_t>(total);
  }

  // Returns T{} when nothing can be drawn: an empty pool, no weight of 1 or more, or a total
  // below 0. Makes exactly one draw unless the total is below 0.
  template <class T>
  static T DrawElementFromPool(Engine::SeededRandom& random, const std::vector<RandomPoolElement<T>>& pool) {
    const std::optional<int32_t> ticket = DrawTicket(random, getPoolMaxValue(pool));
    if (!ticket) return T{};
    int64_t sum = 0;  // positive weights only; wide so a large pool cannot overflow it
    for (const RandomPoolElement<T>& entry : pool) {
      if (entry.weight < 1) continue;
      sum += entry.weight;
      if (*ticket <= sum) return entry.element;
    }
    return T{};
  }

 private:
  // A ticket in [0, total], or nothing when total is negative.
  static std::optional<int32_t> DrawTicket(Engine::SeededRandom& random, int32_t total);
};

}  // namespace Vorn::Toolkit
