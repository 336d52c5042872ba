#pragma once
// ClassCast<To>(component): dynamic_cast, asked once per component class.
//
// Taking a crowd out of its pools and putting it back asks every component of every character
// whether it is a pool listener or a pool marker; whether a class derives from another never
// changes, so the answer is kept per class and only the few that say yes are cast.

#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/reflect.h"

namespace Vorn::Toolkit {

template <class To>
To* ClassCast(Engine::Component* c) {
  const Engine::ComponentType* type = c->Type();
  if (!type) return dynamic_cast<To*>(c);
  // Per process: a class's ancestry is no state of any scene.
  static std::vector<std::pair<const Engine::ComponentType*, bool>> known;
  static std::size_t last = 0;
  if (last >= known.size() || known[last].first != type) {
    last = 0;
    while (last < known.size() && known[last].first != type) ++last;
    if (last == known.size()) known.emplace_back(type, dynamic_cast<To*>(c) != nullptr);
  }
  return known[last].second ? dynamic_cast<To*>(c) : nullptr;
}

}  // namespace Vorn::Toolkit
