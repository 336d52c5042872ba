#pragma once
// Counts per key: the player's coins, level index, best score and the like.
//
//   Inventory<TUType>  — a SerializableDictionary from TUType to a signed 64-bit count
//     GetCount(type)                  — the count, 0 when absent (nothing is inserted)
//     AddReward(type, count) / (tu)   — adds, inserting the key at the end when absent
//     AddRewards(list)                — AddReward for each unit, in list order
//     SetCount(type, count)           — sets, inserting the key at the end when absent
//     HasCost(tu) / PayCost(tu)       — whether the count covers tu.count / takes it off
//
// Entries are never removed, so the written key order is the order keys were first counted.
// Counts wrap around in 64 bits rather than check for overflow or sign: a count read from a
// tampered file may sit anywhere in the range, and adding to it must not be undefined.

#include <cstdint>

#include "toolkit/inventory/transaction_unit.h"
#include "toolkit/inventory/tu_type_str_id.h"
#include "toolkit/saveddata/serializable_dictionary.h"

namespace Vorn::Toolkit::Inventory {

template <class TUType, class Hash = TUTypeStrIdHash>
class Inventory : public SerializableDictionary<TUType, int64_t, Hash> {
 public:
  int64_t GetCount(const TUType& type) const {
    const int64_t* count = this->Find(type);
    return count ? *count : 0;
  }

  void AddReward(const TransactionUnit<TUType>& tu) { AddReward(tu.type, tu.count); }
  void AddReward(const TUType& type, int64_t count) {
    int64_t& current = (*this)[type];
    current = Wrapped(static_cast<uint64_t>(current) + static_cast<uint64_t>(count));
  }

  template <class T>
  void AddRewards(const TransactionUnitList<T>& rewards) {
    for (const T& unit : rewards.content) AddReward(unit.type, unit.count);
  }

  void SetCount(const TUType& type, int64_t count) { (*this)[type] = count; }

  bool HasCost(const TransactionUnit<TUType>& tu) const {
    if (tu.count == 0) return true;
    const int64_t* count = this->Find(tu.type);
    return count && *count >= tu.count;
  }

  bool PayCost(const TransactionUnit<TUType>& tu) {
    if (tu.count == 0) return true;
    if (!HasCost(tu)) return false;
    int64_t& current = *this->Find(tu.type);
    current = Wrapped(static_cast<uint64_t>(current) - static_cast<uint64_t>(tu.count));
    return true;
  }

 private:
  static int64_t Wrapped(uint64_t bits) { return static_cast<int64_t>(bits); }
};

}  // namespace Vorn::Toolkit::Inventory
