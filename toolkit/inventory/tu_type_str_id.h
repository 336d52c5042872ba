#pragma once
// Inventory keys: a category plus a text id.
//
//   TUTypeStrId<EnumType>  — members `type` (an enumeration kept as a 32-bit integer) and `id`;
//                            equal when both are equal (ordinal text comparison)
//   GetHashCode()          — type × 2773833001 + TextHash(id) + 1606989095, wrapping in 32 bits
//   TextHash(text)         — 32-bit FNV-1a
//   TUTypeStrIdHash        — hasher for unordered containers keyed by any TUTypeStrId subclass
//   std::hash<TUTypeStrId<E>>
//
// Keys read back from a file are new objects; value equality is what lets them find the counts
// that code looks up with its shared key instances. The hash stays in memory and never reaches a
// file, so changing TextHash would break nothing but this formula's tests.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Vorn::Toolkit::Inventory {

template <class EnumType>
class TUTypeStrId {
  static_assert(std::is_enum_v<EnumType> && sizeof(EnumType) == sizeof(int32_t),
                "an inventory category is a 32-bit enumeration");

 public:
  EnumType type{};
  std::string id;

  TUTypeStrId() = default;
  TUTypeStrId(EnumType category, std::string name) : type(category), id(std::move(name)) {}

  bool Equals(const TUTypeStrId& other) const { return type == other.type && id == other.id; }
  friend bool operator==(const TUTypeStrId& a, const TUTypeStrId& b) { return a.Equals(b); }

  uint32_t GetHashCode() const {
    const uint32_t h1 = static_cast<uint32_t>(static_cast<int32_t>(type));
    const uint32_t h2 = TextHash(id);
    return h1 * 2773833001u + h2 + 1606989095u;
  }

  static uint32_t TextHash(std::string_view text) {
    uint32_t h = 2166136261u;
    for (const char c : text) {
      h ^= static_cast<unsigned char>(c);
      h *= 16777619u;
    }
    return h;
  }

  template <class Archive>
  void Persist(Archive& a) {
    a.Member("type", type);
    a.Member("id", id);
  }
};

struct TUTypeStrIdHash {
  template <class EnumType>
  std::size_t operator()(const TUTypeStrId<EnumType>& key) const {
    return key.GetHashCode();
  }
};

}  // namespace Vorn::Toolkit::Inventory

template <class EnumType>
struct std::hash<Vorn::Toolkit::Inventory::TUTypeStrId<EnumType>> {
  std::size_t operator()(const Vorn::Toolkit::Inventory::TUTypeStrId<EnumType>& key) const {
    return key.GetHashCode();
  }
};
