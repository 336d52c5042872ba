#pragma once
// ClassCast<To>(component): dynamic_cast, asked once per component class.
//
// GetComponent and its kin ask every component of an object whether it is of a class; over a
// crowd that is tens of thousands of dynamic_casts each time a level comes and goes (pools
// taking characters back, the physics world adopting their colliders). Whether a class derives
// from another never changes, so the answer is kept per class.

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/component.h"

namespace Engine {

template <class To>
To* ClassCast(Component* c) {
  const ComponentType* type = c->Type();
  if (!type) return dynamic_cast<To*>(c);
  // Per process: a class's ancestry is no state of any scene. An object's type is its own
  // class, whose layout every object of it shares, so the first cast's pointer adjustment
  // serves every later one.
  struct Known {
    const ComponentType* type;
    std::ptrdiff_t offset;  // kNot when the class is no To
  };
  constexpr std::ptrdiff_t kNot = PTRDIFF_MIN;
  // Open addressing on the class's address, kept at most half full: a walk over a crowd
  // alternates between every class a character carries, and each answer is one probe away. The
  // table is fixed, made with the program, so no cast ever reaches the heap; a program with more
  // classes than half of it casts the rest each time.
  constexpr std::size_t kSlots = 512;
  static std::array<Known, kSlots> table{};
  static std::size_t filled = 0;
  std::size_t slot = (reinterpret_cast<std::uintptr_t>(type) >> 3) & (kSlots - 1);
  while (table[slot].type && table[slot].type != type) slot = (slot + 1) & (kSlots - 1);
  if (!table[slot].type) {
    To* cast = dynamic_cast<To*>(c);
    if (2 * (filled + 1) > kSlots) return cast;
    ++filled;
    table[slot] = {type, cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(c) : kNot};
  }
  const Known& k = table[slot];
  return k.offset != kNot ? reinterpret_cast<To*>(reinterpret_cast<char*>(c) + k.offset) : nullptr;
}

}  // namespace Engine
