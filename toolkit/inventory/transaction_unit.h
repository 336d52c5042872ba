#pragma once
// Amounts of one inventory key, alone or in a list.
//
//   TransactionUnit<TUType>  — `type` and a signed 64-bit `count`
//   TransactionUnitList<T>   — `content`, transaction units applied in list order

#include <cstdint>
#include <utility>
#include <vector>

namespace Vorn::Toolkit::Inventory {

template <class TUType>
class TransactionUnit {
 public:
  TUType type{};
  int64_t count = 0;

  TransactionUnit() = default;
  TransactionUnit(TUType unitType, int64_t amount) : type(std::move(unitType)), count(amount) {}
};

template <class T>
class TransactionUnitList {
 public:
  std::vector<T> content;
};

}  // namespace Vorn::Toolkit::Inventory
