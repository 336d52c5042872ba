#pragma once
// Designer settings: fields read from JSON by name, and copied when an object tree is cloned.
//
//   Fields<T>            — what a class's static Reflect(Fields<T>&) fills: its setting fields
//   TypeInfo             — the field list of one class; reads a JSON object into an instance
//   FieldTraits<V>       — how one value type is read and copied (numbers, strings, enums,
//                          vectors, colours, lists, nested records, Ref<T> references)
//   ComponentType        — factory, hook mask and fields of a component class
//   AssetType            — the same for a data asset class
//   TypeRegistry         — asset names of the registered classes ("AI", "CoreDef", ...)
//   ReadContext          — file, JSON path and problems while reading; resolves references
//   CloneMap             — source-to-copy map that keeps references inside a cloned tree
//   Methods              — what data may call (engine/method.h): f.Method("Show", &Menu::Show);
//                          an Event field is read as a list of such calls,
//                          [{"target": {"ref": "Screens/Main"}, "method": "StartGame", "arg": 2}];
//                          an object's components come first, then its own SetActive
//
// A class declares its settings once:
//   static void Reflect(Engine::Fields<AI>& f) { f.Field("speed", &AI::speed); }
// Only declared fields are read from assets and copied by Instantiate; everything else starts
// at its construction value in every copy, which is what runtime state wants.

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/designer_limits.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/method.h"
#include "engine/object.h"

namespace Engine {

using Json = nlohmann::json;

class GameObject;
class Component;
class Asset;
class AssetDatabase;

struct AssetProblem {
  std::string file;     // asset file, relative to the assets folder
  std::string pointer;  // JSON pointer inside the file, "" for the whole file
  std::string message;
  std::string ToString() const;
};

class ReadContext {
 public:
  ReadContext(AssetDatabase* assets, std::string file, std::vector<AssetProblem>* problems)
      : assets_(assets), file_(std::move(file)), problems_(problems) {}

  void Problem(std::string message);
  std::string Pointer() const;
  const std::vector<std::string>& Segments() const { return path_; }
  const std::string& File() const { return file_; }

  // Pushes one JSON path segment for the lifetime of the scope.
  class Scope {
   public:
    Scope(ReadContext& ctx, std::string segment) : ctx_(ctx) { ctx_.path_.push_back(std::move(segment)); }
    Scope(ReadContext& ctx, std::size_t index) : Scope(ctx, std::to_string(index)) {}
    ~Scope() { ctx_.path_.pop_back(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    ReadContext& ctx_;
  };

  // {"asset": "path"} or {"ref": "Child/Path"} or null; reports and returns nullptr otherwise.
  // Sets isNull for an explicit null.
  Object* ResolveReference(const Json& j, bool& isNull);

  void SetTemplateRoot(GameObject* root) { templateRoot_ = root; }
  AssetDatabase* Assets() const { return assets_; }
  int ProblemCount() const;

 private:
  AssetDatabase* assets_;
  GameObject* templateRoot_ = nullptr;
  std::string file_;
  std::vector<std::string> path_;
  std::vector<AssetProblem>* problems_;
};

class CloneMap {
 public:
  void Add(const Object* source, Object* copy) { map_[source] = copy; }
  // The copy of an object inside the cloned tree, or the object itself when it lies outside.
  Object* Remap(Object* source) const {
    if (!source) return nullptr;
    auto it = map_.find(source);
    return it == map_.end() ? source : it->second;
  }

 private:
  std::unordered_map<const Object*, Object*> map_;
};

std::string DemangledName(const std::type_info& type);

// Reference resolution helpers that need the full GameObject; implemented in reflect.cpp.
namespace detail {
GameObject* AsGameObject(Object* object);
Object* FindComponentOn(GameObject& object, bool (*matches)(Object*));
}  // namespace detail

struct FieldInfo {
  std::string name;
  std::function<void(void* owner, const Json& value, ReadContext& ctx)> read;
  std::function<void(void* dst, const void* src, const CloneMap& map)> copy;
};

struct TypeInfo {
  std::string name;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  const FieldInfo* Find(std::string_view fieldName) const;
  const MethodInfo* FindMethod(std::string_view methodName) const;
  // Reads every member of a JSON object; unknown members are reported.
  void Read(void* owner, const Json& j, ReadContext& ctx) const;
  void Copy(void* dst, const void* src, const CloneMap& map) const;
};

template <class T>
class Fields;

template <class T>
concept Reflected = requires(Fields<T>& f) {
  T::Reflect(f);
};

template <class T>
const TypeInfo& TypeInfoOf();

// ---- value traits -------------------------------------------------------------------------

template <class V, class = void>
struct FieldTraits;

// Optional names for enum values in assets: specialise with a static Names() returning pairs.
template <class E>
struct EnumNames {
  static std::vector<std::pair<std::string_view, E>> Names() { return {}; }
};

template <class V>
struct FieldTraits<V, std::enable_if_t<std::is_same_v<V, bool>>> {
  static void Read(const Json& j, V& v, ReadContext& ctx) {
    if (!j.is_boolean()) return ctx.Problem("expected true or false");
    v = j.get<bool>();
  }
  static void Copy(V& d, const V& s, const CloneMap&) { d = s; }
};

// Integers out of the field's range are problems, never wrapped: a typo of a few digits must
// not turn into a negative count.
template <class V>
struct FieldTraits<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> {
  static void Read(const Json& j, V& v, ReadContext& ctx) {
    using Limits = std::numeric_limits<V>;
    bool inRange = false;
    if (j.is_number_unsigned()) {
      const uint64_t u = j.get<uint64_t>();
      inRange = u <= static_cast<uint64_t>(Limits::max());
      if (inRange) v = static_cast<V>(u);
    } else if (j.is_number_integer()) {
      const int64_t i = j.get<int64_t>();
      inRange = (Limits::is_signed || i >= 0) &&
                (!Limits::is_signed || i >= static_cast<int64_t>(Limits::min())) &&
                (i < 0 || static_cast<uint64_t>(i) <= static_cast<uint64_t>(Limits::max()));
      if (inRange) v = static_cast<V>(i);
    } else if (j.is_number_float()) {
      const double d = j.get<double>();
      if (d != std::floor(d)) return ctx.Problem("expected an integer");
      // 2^digits is exact in a double, unlike the type's largest value.
      const double limit = std::ldexp(1.0, Limits::digits);
      inRange = d < limit && d >= (Limits::is_signed ? -limit : 0.0);
      if (inRange) v = static_cast<V>(d);
    } else {
      return ctx.Problem("expected an integer");
    }
    if (!inRange)
      ctx.Problem("expected an integer from " + std::to_string(Limits::min()) + " to " +
                  std::to_string(Limits::max()));
  }
  static void Copy(V& d, const V& s, const CloneMap&) { d = s; }
};

template <class V>
struct FieldTraits<V, std::enable_if_t<std::is_floating_point_v<V>>> {
  static void Read(const Json& j, V& v, ReadContext& ctx) {
    if (!j.is_number()) return ctx.Problem("expected a number");
    const double d = j.get<double>();
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<V>::max()))
      return ctx.Problem("the number is too large for this field");
    v = static_cast<V>(d);
  }
  static void Copy(V& d, const V& s, const CloneMap&) { d = s; }
};

template <class V>
struct FieldTraits<V, std::enable_if_t<std::is_enum_v<V>>> {
  static void Read(const Json& j, V& v, ReadContext& ctx) {
    if (j.is_number_integer()) {
      v = static_cast<V>(j.get<int64_t>());
      return;
    }
    if (j.is_string()) {
      const auto name = j.get<std::string>();
      for (const auto& [n, value] : EnumNames<V>::Names()) {
        if (n == name) {
          v = value;
          return;
        }
      }
      return ctx.Problem("unknown value \"" + name + "\"");
    }
    ctx.Problem("expected an enumeration value");
  }
  static void Copy(V& d, const V& s, const CloneMap&) { d = s; }
};

template <>
struct FieldTraits<std::string> {
  static void Read(const Json& j, std::string& v, ReadContext& ctx);
  static void Copy(std::string& d, const std::string& s, const CloneMap&) { d = s; }
};

template <>
struct FieldTraits<Vector2> {
  static void Read(const Json& j, Vector2& v, ReadContext& ctx);
  static void Copy(Vector2& d, const Vector2& s, const CloneMap&) { d = s; }
};
template <>
struct FieldTraits<Vector3> {
  static void Read(const Json& j, Vector3& v, ReadContext& ctx);
  static void Copy(Vector3& d, const Vector3& s, const CloneMap&) { d = s; }
};
template <>
struct FieldTraits<Vector4> {
  static void Read(const Json& j, Vector4& v, ReadContext& ctx);
  static void Copy(Vector4& d, const Vector4& s, const CloneMap&) { d = s; }
};
// Rotations are written as Euler angles in degrees.
template <>
struct FieldTraits<Quaternion> {
  static void Read(const Json& j, Quaternion& v, ReadContext& ctx);
  static void Copy(Quaternion& d, const Quaternion& s, const CloneMap&) { d = s; }
};
// [r, g, b], [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldTraits<Color> {
  static void Read(const Json& j, Color& v, ReadContext& ctx);
  static void Copy(Color& d, const Color& s, const CloneMap&) { d = s; }
};

template <class E>
struct FieldTraits<std::vector<E>> {
  static void Read(const Json& j, std::vector<E>& v, ReadContext& ctx) {
    if (!j.is_array()) return ctx.Problem("expected a list");
    v.clear();
    v.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      ReadContext::Scope scope(ctx, i);
      FieldTraits<E>::Read(j[i], v[i], ctx);
    }
  }
  static void Copy(std::vector<E>& d, const std::vector<E>& s, const CloneMap& map) {
    d.clear();
    d.resize(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) FieldTraits<E>::Copy(d[i], s[i], map);
  }
};

template <class R>
struct FieldTraits<R, std::enable_if_t<Reflected<R>>> {
  static void Read(const Json& j, R& v, ReadContext& ctx) { TypeInfoOf<R>().Read(&v, j, ctx); }
  static void Copy(R& d, const R& s, const CloneMap& map) { TypeInfoOf<R>().Copy(&d, &s, map); }
};

template <class T>
struct FieldTraits<Ref<T>> {
  static T* Cast(Object* o) {
    if (!o) return nullptr;
    if (T* t = dynamic_cast<T*>(o)) return t;
    if (GameObject* go = detail::AsGameObject(o)) {
      Object* c = detail::FindComponentOn(*go, [](Object* x) { return dynamic_cast<T*>(x) != nullptr; });
      return c ? dynamic_cast<T*>(c) : nullptr;
    }
    return nullptr;
  }
  static void Read(const Json& j, Ref<T>& v, ReadContext& ctx) {
    bool isNull = false;
    Object* target = ctx.ResolveReference(j, isNull);
    if (isNull) {
      v = nullptr;
      return;
    }
    if (!target) return;
    T* t = Cast(target);
    if (!t) return ctx.Problem("the referenced object has no " + DemangledName(typeid(T)));
    v = t;
  }
  static void Copy(Ref<T>& d, const Ref<T>& s, const CloneMap& map) { d = Cast(map.Remap(s.Get())); }
};

// Any scalar: a bool, an integer, a number or a string, typed by what the JSON holds.
template <>
struct FieldTraits<MethodArg> {
  static void Read(const Json& j, MethodArg& v, ReadContext& ctx);
  static void Copy(MethodArg& d, const MethodArg& s, const CloneMap&) { d = s; }
};

namespace detail {
// One data-declared call; eventArg is the type of the event's single value, None for others.
// Problems are reported and leave call.method null.
void ReadPersistentCall(const Json& j, PersistentCall& call, MethodArgType eventArg, ReadContext& ctx);
void CopyPersistentCall(PersistentCall& d, const PersistentCall& s, const CloneMap& map);

template <class... Args>
constexpr MethodArgType EventArgType() {
  if constexpr (sizeof...(Args) == 1)
    return MethodArgTypeOf<Args...>();
  else
    return MethodArgType::None;
}
}  // namespace detail

template <class... Args>
struct FieldTraits<Event<Args...>> {
  static void Read(const Json& j, Event<Args...>& v, ReadContext& ctx) {
    if (!j.is_array()) return ctx.Problem("expected a list of {\"target\": ..., \"method\": ...}");
    std::vector<PersistentCall> calls;
    for (std::size_t i = 0; i < j.size(); ++i) {
      ReadContext::Scope scope(ctx, i);
      PersistentCall call;
      detail::ReadPersistentCall(j[i], call, detail::EventArgType<Args...>(), ctx);
      if (call.method) calls.push_back(std::move(call));
    }
    v.SetPersistentCalls(std::move(calls));
  }
  static void Copy(Event<Args...>& d, const Event<Args...>& s, const CloneMap& map) {
    std::vector<PersistentCall> calls(s.PersistentCalls().size());
    for (std::size_t i = 0; i < calls.size(); ++i)
      detail::CopyPersistentCall(calls[i], s.PersistentCalls()[i], map);
    d.SetPersistentCalls(std::move(calls));
  }
};

// ---- field lists ---------------------------------------------------------------------------

namespace detail {
void BoundProblem(int64_t value, DesignerLimits::Bound bound, ReadContext& ctx);

template <class I>
requires std::is_integral_v<I>
void HoldToBound(I& value, DesignerLimits::Bound bound, ReadContext& ctx) {
  const auto v = static_cast<int64_t>(value);
  if (v >= bound.min && v <= bound.max) return;
  BoundProblem(v, bound, ctx);
  value = static_cast<I>(v < bound.min ? bound.min : bound.max);
}
template <class I>
void HoldToBound(std::vector<I>& values, DesignerLimits::Bound bound, ReadContext& ctx) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    ReadContext::Scope scope(ctx, i);
    HoldToBound(values[i], bound, ctx);
  }
}
}  // namespace detail

template <class T>
class Fields {
 public:
  explicit Fields(TypeInfo& info) : info_(info) {}

  template <class M, class C>
  requires std::is_base_of_v<C, T> Fields& Field(std::string name, M C::*member) {
    info_.fields.push_back(FieldInfo{std::move(name),
                                     [member](void* owner, const Json& j, ReadContext& ctx) {
                                       FieldTraits<M>::Read(j, static_cast<T*>(owner)->*member, ctx);
                                     },
                                     [member](void* dst, const void* src, const CloneMap& map) {
                                       FieldTraits<M>::Copy(static_cast<T*>(dst)->*member,
                                                            static_cast<const T*>(src)->*member, map);
                                     }});
    return *this;
  }

  // An integer setting, or a list of them, that counts things: a value outside bound is a
  // problem at load (file and pointer) and is held to the bound (engine/designer_limits.h).
  template <class M, class C>
  requires std::is_base_of_v<C, T> Fields& Field(std::string name, M C::*member,
                                                 DesignerLimits::Bound bound) {
    info_.fields.push_back(FieldInfo{std::move(name),
                                     [member, bound](void* owner, const Json& j, ReadContext& ctx) {
                                       M& value = static_cast<T*>(owner)->*member;
                                       FieldTraits<M>::Read(j, value, ctx);
                                       detail::HoldToBound(value, bound, ctx);
                                     },
                                     [member](void* dst, const void* src, const CloneMap& map) {
                                       FieldTraits<M>::Copy(static_cast<T*>(dst)->*member,
                                                            static_cast<const T*>(src)->*member, map);
                                     }});
    return *this;
  }

  // A member that data may call, taking nothing or one bool, int32_t, float or string; what it
  // answers, if anything, is dropped.
  template <class R, class C, class... A>
  requires std::is_base_of_v<C, T> &&
      (sizeof...(A) <= 1) Fields& Method(std::string name, R (C::*method)(A...)) {
    if constexpr (sizeof...(A) == 1)
      static_assert(MethodArgTypeOf<A...>() != MethodArgType::None,
                    "a method called from data takes a bool, int32_t, float or string");
    info_.methods.push_back(MethodInfo{std::move(name), detail::EventArgType<A...>(),
                                       [method](void* owner, const MethodArg& arg) {
                                         T* self = static_cast<T*>(owner);
                                         if constexpr (sizeof...(A) == 0) {
                                           (void)arg;
                                           (self->*method)();
                                         } else {
                                           (self->*method)(MethodArgValue<A...>(arg));
                                         }
                                       }});
    return *this;
  }

  // The fields and methods of a base class, adjusted to this class.
  template <class Base>
  requires std::is_base_of_v<Base, T> && Reflected<Base> Fields& Inherit() {
    for (const MethodInfo& m : TypeInfoOf<Base>().methods) {
      info_.methods.push_back(
          MethodInfo{m.name, m.arg, [invoke = m.invoke](void* owner, const MethodArg& arg) {
                       invoke(static_cast<Base*>(static_cast<T*>(owner)), arg);
                     }});
    }
    for (const FieldInfo& f : TypeInfoOf<Base>().fields) {
      info_.fields.push_back(FieldInfo{f.name,
                                       [read = f.read](void* owner, const Json& j, ReadContext& ctx) {
                                         read(static_cast<Base*>(static_cast<T*>(owner)), j, ctx);
                                       },
                                       [copy = f.copy](void* dst, const void* src, const CloneMap& map) {
                                         copy(static_cast<Base*>(static_cast<T*>(dst)),
                                              static_cast<const Base*>(static_cast<const T*>(src)), map);
                                       }});
    }
    return *this;
  }

 private:
  TypeInfo& info_;
};

template <class T>
const TypeInfo& TypeInfoOf() {
  static const TypeInfo info = [] {
    TypeInfo i;
    i.name = DemangledName(typeid(T));
    if constexpr (Reflected<T>) {
      Fields<T> f(i);
      T::Reflect(f);
    }
    return i;
  }();
  return info;
}

// ---- registered classes --------------------------------------------------------------------

struct ComponentType {
  std::string name;  // name in assets; empty for classes never registered
  const TypeInfo* fields = nullptr;
  std::unique_ptr<Component> (*create)() = nullptr;  // nullptr for abstract classes
  uint32_t hooks = 0;
  void* (*exact)(Component*) = nullptr;  // the object as its own class, for field access
  const void* (*exactConst)(const Component*) = nullptr;
};

struct AssetType {
  std::string name;
  const TypeInfo* fields = nullptr;
  std::unique_ptr<Asset> (*create)() = nullptr;
  void* (*exact)(Asset*) = nullptr;
};

template <class T>
const ComponentType& ComponentTypeOf();  // defined in engine/registry.h

class TypeRegistry {
 public:
  template <class T>
  static void Component(std::string name);
  template <class T>
  static void DataAsset(std::string name);

  static const ComponentType* FindComponent(std::string_view name);
  static const AssetType* FindAsset(std::string_view name);

 private:
  static void Add(const ComponentType& type);
  static void Add(const AssetType& type);
};

}  // namespace Engine
