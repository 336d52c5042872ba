#pragma once
// ClassCast<To>(component): dynamic_cast, asked once per component class.
// FirstOfClass<T>(object), AllOfClassInChildren<T>(object, out, includeInactive): GetComponent
// and GetComponentsInChildren answered through it.
//
// Taking a crowd out of its pools and putting it back asks every component of every character
// whether it is a pool listener or a pool marker; whether a class derives from another never
// changes, so the answer is kept per class and only the few that say yes are cast.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/reflect.h"

namespace Vorn::Toolkit {

template <class To>
To* ClassCast(Engine::Component* c) {
  const Engine::ComponentType* type = c->Type();
  if (!type) return dynamic_cast<To*>(c);
  // Per process: a class's ancestry is no state of any scene. Objects of one class share their
  // layout, so the first cast's pointer adjustment serves every later one.
  struct Known {
    const Engine::ComponentType* type;
    bool is;
    std::ptrdiff_t offset;
  };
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
    table[slot] = {type, cast != nullptr,
                   cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(c) : 0};
  }
  const Known& k = table[slot];
  return k.is ? reinterpret_cast<To*>(reinterpret_cast<char*>(c) + k.offset) : nullptr;
}

template <class T>
T* FirstOfClass(const Engine::GameObject& go) {
  for (const auto& c : go.Components())
    if (T* t = ClassCast<T>(c.get())) return t;
  return nullptr;
}

// Depth-first from the object, itself first; inactive subtrees only when asked.
template <class T>
void AllOfClassInChildren(const Engine::GameObject& go, std::vector<T*>& out, bool includeInactive) {
  if (!includeInactive && !go.ActiveInHierarchy()) return;
  for (const auto& c : go.Components())
    if (T* t = ClassCast<T>(c.get())) out.push_back(t);
  for (const Engine::Transform* child : go.Transform().Children())
    AllOfClassInChildren(child->GameObject(), out, includeInactive);
}

}  // namespace Vorn::Toolkit
