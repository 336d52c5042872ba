#pragma once
// A dictionary that persists itself as two parallel lists.
//
//   SerializableDictionary<TKey, TValue, Hash> — a hash map that enumerates its entries in the
//       order each key first entered it, plus the persisted lists `keys` and `values`
//   OnBeforeSerialize   — refills keys / values from the map, in map order
//   OnAfterDeserialize  — pours keys / values into a cleared map; throws SerializationError
//                         when the counts differ or a key repeats
//   Persist             — members "keys" then "values" (toolkit/saveddata/json_record.h)
//
// Between the two hooks the map is the truth and the lists are stale staging space. Entries are
// kept in a vector with an index beside it, so enumeration order is the insertion order and
// survives a save and a load unchanged; nothing removes entries, so the order never shifts.

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Vorn::Toolkit {

class SerializationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class TKey, class TValue, class Hash = std::hash<TKey>>
class SerializableDictionary {
 public:
  using Entry = std::pair<TKey, TValue>;

  std::vector<TKey> keys;
  std::vector<TValue> values;

  std::size_t Count() const { return entries_.size(); }
  bool ContainsKey(const TKey& key) const { return index_.contains(key); }

  // The value of key, or null when absent; the pointer lives until the next insertion.
  TValue* Find(const TKey& key) {
    const auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  const TValue* Find(const TKey& key) const {
    const auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  bool TryGetValue(const TKey& key, TValue& value) const {
    const TValue* found = Find(key);
    if (found) value = *found;
    return found != nullptr;
  }

  // Inserts key with value; false, and no change, when key is already present.
  bool TryAdd(const TKey& key, TValue value) {
    if (!index_.emplace(key, entries_.size()).second) return false;
    entries_.emplace_back(key, std::move(value));
    return true;
  }
  // The value of key, inserted default-constructed at the end when absent.
  TValue& operator[](const TKey& key) {
    const auto [it, inserted] = index_.emplace(key, entries_.size());
    if (inserted) entries_.emplace_back(key, TValue{});
    return entries_[it->second].second;
  }
  void Clear() {
    entries_.clear();
    index_.clear();
  }

  // Entries in map order.
  auto begin() const { return entries_.cbegin(); }
  auto end() const { return entries_.cend(); }

  void OnBeforeSerialize() {
    keys.clear();
    values.clear();
    keys.reserve(entries_.size());
    values.reserve(entries_.size());
    for (const auto& [key, value] : entries_) {
      keys.push_back(key);
      values.push_back(value);
    }
  }

  void OnAfterDeserialize() {
    Clear();
    if (keys.size() != values.size()) {
      throw SerializationError("there are " + std::to_string(keys.size()) + " keys and " +
                               std::to_string(values.size()) +
                               " values after deserialization. Make sure that both key and "
                               "value types are serializable.");
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (!TryAdd(keys[i], values[i])) {
        Clear();
        throw SerializationError("An item with the same key has already been added: keys[" +
                                 std::to_string(i) + "] repeats an earlier key.");
      }
    }
  }

  template <class Archive>
  void Persist(Archive& a) {
    a.Member("keys", keys);
    a.Member("values", values);
  }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<TKey, std::size_t, Hash> index_;
};

}  // namespace Vorn::Toolkit
