#pragma once
// SerializableDictionary as a designer setting: an asset stores it as {"keys": [...],
// "values": [...]}, read through the engine's field reader (engine/reflect.h), and the map is
// filled by OnAfterDeserialize right after, as with a saved file. A count mismatch or a repeated
// key becomes an asset problem with the dictionary's own message, and the map stays empty.
//
// Include this beside the declaration of any data asset or component that has a dictionary
// among its Reflect fields.

#include "engine/reflect.h"
#include "toolkit/saveddata/serializable_dictionary.h"

namespace Engine {

template <class TKey, class TValue, class Hash>
struct FieldTraits<Vorn::Toolkit::SerializableDictionary<TKey, TValue, Hash>> {
  using Dictionary = Vorn::Toolkit::SerializableDictionary<TKey, TValue, Hash>;

  static void Read(const Json& j, Dictionary& d, ReadContext& ctx) {
    if (!j.is_object()) return ctx.Problem("expected an object with keys and values");
    for (auto it = j.begin(); it != j.end(); ++it) {
      ReadContext::Scope scope(ctx, it.key());
      if (it.key() == "keys") {
        FieldTraits<std::vector<TKey>>::Read(it.value(), d.keys, ctx);
      } else if (it.key() == "values") {
        FieldTraits<std::vector<TValue>>::Read(it.value(), d.values, ctx);
      } else {
        ctx.Problem("unknown field \"" + it.key() + "\" for a dictionary");
      }
    }
    try {
      d.OnAfterDeserialize();
    } catch (const Vorn::Toolkit::SerializationError& e) {
      ctx.Problem(e.what());
    }
  }

  static void Copy(Dictionary& d, const Dictionary& s, const CloneMap&) { d = s; }
};

}  // namespace Engine
