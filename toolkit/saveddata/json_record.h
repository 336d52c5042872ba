#pragma once
// Records that write and read themselves as JSON, member by member.
//
//   A record names its persisted members once, in file order:
//     template <class Archive> void Persist(Archive& a) {
//       a.Member("inventory", inventory);
//       a.Member("audioEnabled", audioEnabled);
//     }
//   ToJson(record)          — an ordered JSON object with the members in that order; a member
//                             type's OnBeforeSerialize() runs just before it is written
//   FromJson(json, record)  — members matched by name, unknown ones ignored, absent ones keep
//                             the record's current value; a member type's OnAfterDeserialize()
//                             runs just after its own members were read
//   JsonRecordError         — what a value of the wrong kind throws (it names the JSON path)
//
// Member values: bool, integers (range-checked on reading), enumerations (their integer),
// std::string, std::vector of any of these, and nested records with their own Persist.
// A list read from a file keeps at most kMaxRecordListLength entries; the rest is dropped with a
// warning naming the list, and the next save writes the shorter record. The game keeps three
// counters, so only a broken or hostile file gets there, and it costs the player nothing that
// was ever saved: a million entries would otherwise take hundreds of megabytes to hold.
// One declaration serves both directions, so the written order and the names that are read can
// never drift apart. The hooks may throw; whoever reads a file catches and reports.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace Vorn::Toolkit {

using OrderedJson = nlohmann::ordered_json;

inline constexpr std::size_t kMaxRecordListLength = 10000;

class JsonRecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class JsonRecordWriter;
class JsonRecordReader;

template <class T>
concept PersistedRecord = requires(T& t, JsonRecordWriter& w, JsonRecordReader& r) {
  t.Persist(w);
  t.Persist(r);
};

template <class T>
OrderedJson ToJson(T& record);
template <class T>
void FromJson(const OrderedJson& json, T& record);

// ---- writing -------------------------------------------------------------------------------

class JsonRecordWriter {
 public:
  explicit JsonRecordWriter(OrderedJson& object) : object_(object) {}

  template <class V>
  void Member(const char* name, V& value) {
    object_[name] = Write(value);
  }

  template <class V>
  static OrderedJson Write(V& value) {
    if constexpr (std::is_same_v<V, bool> || std::is_integral_v<V> || std::is_same_v<V, std::string>) {
      return OrderedJson(value);
    } else if constexpr (std::is_enum_v<V>) {
      return OrderedJson(static_cast<std::underlying_type_t<V>>(value));
    } else if constexpr (PersistedRecord<V>) {
      if constexpr (requires { value.OnBeforeSerialize(); }) value.OnBeforeSerialize();
      OrderedJson object = OrderedJson::object();
      JsonRecordWriter writer(object);
      value.Persist(writer);
      return object;
    } else {
      return WriteList(value);
    }
  }

 private:
  template <class E>
  static OrderedJson WriteList(std::vector<E>& list) {
    OrderedJson array = OrderedJson::array();
    for (E& element : list) array.push_back(Write(element));
    return array;
  }

  OrderedJson& object_;
};

// ---- reading -------------------------------------------------------------------------------

class JsonRecordReader {
 public:
  JsonRecordReader(const OrderedJson& object, std::string path) : object_(object), path_(std::move(path)) {}

  template <class V>
  void Member(const char* name, V& value) {
    const auto it = object_.find(name);
    if (it == object_.end()) return;
    Read(*it, value, path_.empty() ? std::string(name) : path_ + "." + name);
  }

  template <class V>
  static void Read(const OrderedJson& json, V& value, const std::string& path) {
    if constexpr (std::is_same_v<V, bool>) {
      if (!json.is_boolean()) Fail(path, "true or false");
      value = json.get<bool>();
    } else if constexpr (std::is_integral_v<V>) {
      value = ReadInteger<V>(json, path);
    } else if constexpr (std::is_enum_v<V>) {
      value = static_cast<V>(ReadInteger<std::underlying_type_t<V>>(json, path));
    } else if constexpr (std::is_same_v<V, std::string>) {
      if (!json.is_string()) Fail(path, "a string");
      value = json.get<std::string>();
    } else if constexpr (PersistedRecord<V>) {
      if (!json.is_object()) Fail(path, "an object");
      JsonRecordReader reader(json, path);
      value.Persist(reader);
      if constexpr (requires { value.OnAfterDeserialize(); }) value.OnAfterDeserialize();
    } else {
      ReadList(json, value, path);
    }
  }

 private:
  [[noreturn]] static void Fail(const std::string& path, const char* expected) {
    throw JsonRecordError((path.empty() ? std::string("the record") : path) + ": expected " + expected);
  }

  template <class I>
  static I ReadInteger(const OrderedJson& json, const std::string& path) {
    if (json.is_number_unsigned()) {
      const auto v = json.get<uint64_t>();
      if (v > static_cast<uint64_t>(std::numeric_limits<I>::max())) Fail(path, "a smaller integer");
      return static_cast<I>(v);
    }
    if (!json.is_number_integer()) Fail(path, "an integer");
    const auto v = json.get<int64_t>();
    if constexpr (std::is_unsigned_v<I>) {
      if (v < 0) Fail(path, "a non-negative integer");
    } else if (v < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
               v > static_cast<int64_t>(std::numeric_limits<I>::max())) {
      Fail(path, "a smaller integer");
    }
    return static_cast<I>(v);
  }

  template <class E>
  static void ReadList(const OrderedJson& json, std::vector<E>& list, const std::string& path) {
    if (!json.is_array()) Fail(path, "a list");
    list.clear();
    const std::size_t count = std::min(json.size(), kMaxRecordListLength);
    if (count < json.size())
      Engine::Log::Warning(path + " has " + std::to_string(json.size()) + " entries; only the first " +
                           std::to_string(kMaxRecordListLength) + " are kept");
    list.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      list.emplace_back();
      Read(json[i], list.back(), path + "[" + std::to_string(i) + "]");
    }
  }

  const OrderedJson& object_;
  std::string path_;
};

template <class T>
OrderedJson ToJson(T& record) {
  return JsonRecordWriter::Write(record);
}

template <class T>
void FromJson(const OrderedJson& json, T& record) {
  JsonRecordReader::Read(json, record, "");
}

}  // namespace Vorn::Toolkit
