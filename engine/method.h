#pragma once
// Operations that designer data may call by name, beside the fields of engine/reflect.h.
//
//   MethodArg      — the one value a call may carry: none, a bool, an int, a float or a string
//   MethodInfo     — one callable member of a class, declared in its Reflect:
//                      f.Method("StartGame", &UIMainMenu::StartGame);
//   PersistentCall — a listener written in data: a method on a target object, kept apart from
//                    the listeners code adds so Instantiate can copy it and re-aim its target
//
// An event list read from data calls its persistent calls first, then the listeners code added.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/object.h"

namespace Engine {

struct ComponentType;
struct AssetType;

enum class MethodArgType : uint8_t { None, Bool, Int, Float, String };

std::string_view MethodArgTypeName(MethodArgType type);

struct MethodArg {
  MethodArgType type = MethodArgType::None;
  bool b = false;
  int32_t i = 0;
  float f = 0;
  std::string s;
};

template <class A>
constexpr MethodArgType MethodArgTypeOf() {
  using V = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<V, bool>)
    return MethodArgType::Bool;
  else if constexpr (std::is_same_v<V, int32_t>)
    return MethodArgType::Int;
  else if constexpr (std::is_same_v<V, float>)
    return MethodArgType::Float;
  else if constexpr (std::is_same_v<V, std::string>)
    return MethodArgType::String;
  else
    return MethodArgType::None;
}

template <class A>
std::remove_cvref_t<A> MethodArgValue(const MethodArg& arg) {
  using V = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<V, bool>)
    return arg.b;
  else if constexpr (std::is_same_v<V, int32_t>)
    return arg.i;
  else if constexpr (std::is_same_v<V, float>)
    return arg.f;
  else
    return arg.s;
}

template <class A>
MethodArg MakeMethodArg(const A& value) {
  MethodArg arg;
  arg.type = MethodArgTypeOf<A>();
  using V = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<V, bool>)
    arg.b = value;
  else if constexpr (std::is_same_v<V, int32_t>)
    arg.i = value;
  else if constexpr (std::is_same_v<V, float>)
    arg.f = value;
  else if constexpr (std::is_same_v<V, std::string>)
    arg.s = value;
  return arg;
}

struct MethodInfo {
  std::string name;
  MethodArgType arg = MethodArgType::None;
  // owner is the object as the declaring class (what ComponentType::exact returns).
  std::function<void(void* owner, const MethodArg& arg)> invoke;
};

struct PersistentCall {
  Ref<Object> target;  // the call is skipped once it is gone
  // Which of a component, a data asset or an object (SetActive) the target is: neither type.
  const ComponentType* componentType = nullptr;
  const AssetType* assetType = nullptr;
  const MethodInfo* method = nullptr;
  MethodArg arg;
  // The event's own value is passed instead of arg (a toggle's new state to a setter).
  bool passEventValue = false;
};

// Calls the method of call on its target; eventValue stands in for the arg when the call
// passes the event's value.
void InvokePersistentCall(const PersistentCall& call, const MethodArg* eventValue);

}  // namespace Engine
