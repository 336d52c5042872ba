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

namespace detail {
// Per process: a class's ancestry is no state of any scene. An object's type is its own class,
// whose layout every object of it shares, so the first cast's pointer adjustment serves every
// later one.
struct CastAnswer {
  const ComponentType* type;
  std::ptrdiff_t offset;  // kNotOfClass when the class is no To
};
constexpr std::ptrdiff_t kNotOfClass = PTRDIFF_MIN;
// Open addressing on the class's address, kept at most half full: a walk over a crowd
// alternates between every class a character carries, and each answer is one probe away. The
// table is fixed, made with the program, so no cast ever reaches the heap; a program with more
// classes than half of it casts the rest each time.
constexpr std::size_t kCastSlots = 512;
inline std::size_t CastSlot(const ComponentType* type) {
  // Fibonacci hashing: type records sit at steady strides, which a plain mask would fold together.
  return static_cast<std::size_t>(
      (static_cast<uint64_t>(reinterpret_cast<std::uintptr_t>(type)) * 0x9E3779B97F4A7C15ull) >> (64 - 9));
}
static_assert(kCastSlots == std::size_t{1} << 9);
template <class To>
struct CastTable {
  static inline std::array<CastAnswer, kCastSlots> slots{};
  static inline std::size_t filled = 0;
};

inline void* Adjusted(Component* c, std::ptrdiff_t offset) {
  return offset != kNotOfClass ? reinterpret_cast<char*>(c) + offset : nullptr;
}

// Past the first probe: a neighbour's slot, a class met for the first time, or no type record.
template <class To>
[[gnu::noinline]] To* ClassCastSlow(Component* c) {
  const ComponentType* type = c->Type();
  if (!type) return dynamic_cast<To*>(c);
  auto& table = CastTable<To>::slots;
  std::size_t slot = CastSlot(type);
  while (table[slot].type && table[slot].type != type) slot = (slot + 1) & (kCastSlots - 1);
  if (!table[slot].type) {
    To* cast = dynamic_cast<To*>(c);
    if (2 * (CastTable<To>::filled + 1) > kCastSlots) return cast;
    ++CastTable<To>::filled;
    table[slot] = {type, cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(c) : kNotOfClass};
  }
  return static_cast<To*>(Adjusted(c, table[slot].offset));
}
}  // namespace detail

// Inline for the usual case, the class's answer in its own slot: a walk over a crowd asks it
// for every component of every character.
template <class To>
inline To* ClassCast(Component* c) {
  const ComponentType* type = c->Type();
  const detail::CastAnswer& answer = detail::CastTable<To>::slots[detail::CastSlot(type)];
  if (type && answer.type == type) return static_cast<To*>(detail::Adjusted(c, answer.offset));
  return detail::ClassCastSlow<To>(c);
}
template <class To>
inline const To* ClassCast(const Component* c) {
  return ClassCast<To>(const_cast<Component*>(c));
}

}  // namespace Engine
