#pragma once
// ClassCast<To>(component): dynamic_cast, asked once per component class.
//
// Taking a crowd out of its pools and putting it back asks every component of every character
// whether it is a pool listener or a pool marker; whether a class derives from another never
// changes, so the answer is kept per class and only the few that say yes are cast.

#include <cstddef>
#include <vector>

#include "engine/component.h"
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
  static std::vector<Known> known;
  static std::size_t last = 0;
  if (last >= known.size() || known[last].type != type) {
    last = 0;
    while (last < known.size() && known[last].type != type) ++last;
    if (last == known.size()) {
      To* cast = dynamic_cast<To*>(c);
      known.push_back(
          {type, cast != nullptr, cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(c) : 0});
    }
  }
  const Known& k = known[last];
  return k.is ? reinterpret_cast<To*>(reinterpret_cast<char*>(c) + k.offset) : nullptr;
}

}  // namespace Vorn::Toolkit
