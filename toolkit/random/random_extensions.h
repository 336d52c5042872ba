#pragma once
// Draws on a seeded generator, shared by level generation and anything else that must replay.
//
//   RandomState      — the complete internal state of a generator, as bytes
//   RandomExtensions — Bool, MinMax (integers, reals), ListIndex, ListElem, Save, Restore
//
// Each operation makes a fixed number of draws so that one seed always rebuilds the same level:
// Bool and the real MinMax make one NextDouble draw, the integer MinMax one Next draw, and
// nothing is drawn when the answer is already known (equal bounds, a list of one).
//
// Errors: ListElem on an empty list throws std::out_of_range; Restore of a state that does not
// hold exactly Engine::SeededRandom::kStateSize bytes throws std::invalid_argument. Both are
// programming or data errors, never a normal outcome, so they are not folded into the result.

#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "engine/random.h"

namespace Vorn::Toolkit {

struct RandomState {
  std::vector<uint8_t> State;
};

class RandomExtensions {
 public:
  // True when a real draw in [0, 1) is at least 0.5.
  static bool Bool(Engine::SeededRandom& random);

  // Both bounds included, in either order. Deliberately lo + Next() mod (hi - lo + 1): the
  // modulo keeps one draw per call, and its bias is negligible for the small ranges we use.
  // A span wider than Next()'s 2^31 - 1 values only ever yields its lower part.
  static int32_t MinMax(Engine::SeededRandom& random, int32_t a, int32_t b);

  // In [min, max) (or (max, min] when reversed), computed in double and rounded to float.
  static float MinMax(Engine::SeededRandom& random, float min, float max);

  // An index in [0, listCount). listCount must be at least 1; ListElem checks this for lists.
  static int32_t ListIndex(Engine::SeededRandom& random, int32_t listCount);

  template <class Container>
  requires requires(const Container& c) { std::size(c); }
  static int32_t ListIndex(Engine::SeededRandom& random, const Container& collection) {
    return ListIndex(random, static_cast<int32_t>(std::size(collection)));
  }

  // Throws std::out_of_range on an empty list, before any draw.
  template <class T>
  static const T& ListElem(Engine::SeededRandom& random, const std::vector<T>& list) {
    static_assert(!std::is_same_v<T, bool>, "std::vector<bool> cannot hand out references");
    if (list.empty()) {
      throw std::out_of_range("RandomExtensions::ListElem: cannot pick an element of an empty list");
    }
    return list[static_cast<std::size_t>(ListIndex(random, list))];
  }

  // Restore(Save(r)) continues exactly where r is.
  static RandomState Save(const Engine::SeededRandom& random);
  // Throws std::invalid_argument when state.State is not kStateSize bytes long.
  static Engine::SeededRandom Restore(const RandomState& state);
};

}  // namespace Vorn::Toolkit
