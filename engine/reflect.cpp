/*
 * Turns JSON into field values and callable methods while loading, and reports bad input as
 * problems instead of throwing. A TypeInfo walks a JSON object and hands each member to its
 * field's reader, which either stores a value or reports through the ReadContext. The context's
 * path of open scopes tells where a problem lies, so a scope must still be open when its problem
 * is reported. Calls declared in data are checked and bound to a target and method at load,
 * remapped when copied, and run later by InvokePersistentCall. A process-wide registry maps names
 * to component and asset types.
 */
#include "engine/reflect.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/asset.h"
#include "engine/assets.h"
#include "engine/component.h"
#include "engine/game_object.h"

namespace Engine {

// An empty pointer drops the middle part: "a.json: /speed: expected a number" becomes "a.json:
// expected a number".
std::string AssetProblem::ToString() const {
  std::string s = file;
  if (!pointer.empty()) s += ": " + pointer;
  return s + ": " + message;
}

std::string DemangledName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, so it is copied into a string and then
  // released with free. On failure the raw type name is used.
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : type.name();
  std::free(name);
  return out;
}

namespace detail {
GameObject* AsGameObject(Object* object) {
  return dynamic_cast<GameObject*>(object);
}

Object* FindComponentOn(GameObject& object, bool (*matches)(Object*)) {
  // The first match in component order wins, so a reference to an object with two fitting
  // components gets the earlier one.
  for (const auto& c : object.Components())
    if (matches(c.get())) return c.get();
  return nullptr;
}
}  // namespace detail

// Builds the pointer from the open scopes, escaping "~" and "/" inside a segment so they can't be
// taken for separators: the segments "a/b" and "c~d" give "/a~1b/c~0d".
std::string ReadContext::Pointer() const {
  std::string out;
  for (const auto& segment : path_) {
    out += '/';
    for (char ch : segment) {
      if (ch == '~')
        out += "~0";
      else if (ch == '/')
        out += "~1";
      else
        out += ch;
    }
  }
  return out;
}

void ReadContext::Problem(std::string message) {
  // Without a problem list the message is dropped, and ProblemCount stays 0.
  if (problems_) problems_->push_back({file_, Pointer(), std::move(message)});
}

int ReadContext::ProblemCount() const {
  return problems_ ? static_cast<int>(problems_->size()) : 0;
}

Object* ReadContext::ResolveReference(const Json& j, bool& isNull) {
  // Null and a failed lookup both return nullptr; isNull is what lets the caller clear a reference
  // for the first and keep the old value for the second.
  isNull = j.is_null();
  if (isNull) return nullptr;
  // The object must hold this one member and nothing else. The contains test comes before the
  // const operator[], which may not be used with a missing key.
  if (j.is_object() && j.size() == 1 && j.contains("asset") && j["asset"].is_string()) {
    const auto path = j["asset"].get<std::string>();
    Object* found = assets_ ? assets_->Find(path) : nullptr;
    if (!found) Problem("no asset \"" + path + "\"");
    return found;
  }
  if (j.is_object() && j.size() == 1 && j.contains("ref") && j["ref"].is_string()) {
    const auto path = j["ref"].get<std::string>();
    if (!templateRoot_) {
      Problem("{\"ref\": ...} points inside a template; use {\"asset\": ...} here");
      return nullptr;
    }
    Transform* t = templateRoot_->Transform().Find(path);
    if (!t) Problem("no object \"" + path + "\" in this template");
    // A "ref" yields the object itself, even when a component is wanted; picking the component is
    // left to the caller.
    return t ? &t->GameObject() : nullptr;
  }
  Problem("expected {\"asset\": path}, {\"ref\": path} or null");
  return nullptr;
}

const FieldInfo* TypeInfo::Find(std::string_view fieldName) const {
  // With duplicate names the first entry wins, so a class that lists its own field before calling
  // Inherit hides the base field of that name. The returned pointer points into the vector and is
  // valid only while the list is not changed.
  for (const auto& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

void TypeInfo::Read(void* owner, const Json& j, ReadContext& ctx) const {
  if (!j.is_object()) return ctx.Problem("expected an object with the fields of " + name);
  // Walks the JSON rather than the field list, so a field the JSON leaves out keeps the value it
  // had. An unknown member is reported and the rest are still read.
  for (auto it = j.begin(); it != j.end(); ++it) {
    ReadContext::Scope scope(ctx, it.key());
    const FieldInfo* f = Find(it.key());
    if (!f) {
      ctx.Problem("unknown field \"" + it.key() + "\" for " + name);
      continue;
    }
    f->read(owner, it.value(), ctx);
  }
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
  for (const auto& m : methods)
    if (m.name == methodName) return &m;
  return nullptr;
}

void TypeInfo::Copy(void* dst, const void* src, const CloneMap& map) const {
  for (const auto& f : fields) f.copy(dst, src, map);
}

void FieldTraits<std::string>::Read(const Json& j, std::string& v, ReadContext& ctx) {
  if (!j.is_string()) return ctx.Problem("expected a string");
  v = j.get<std::string>();
}

// Only words the problem; HoldToBound calls it for values out of range and then stores the nearer
// end itself. For 500 with a bound of 0..100 the text ends in "100 is used".
void detail::BoundProblem(int64_t value, DesignerLimits::Bound bound, ReadContext& ctx) {
  ctx.Problem(std::to_string(value) + " is outside " + std::to_string(bound.min) + ".." +
              std::to_string(bound.max) + ", the range this count may take; " +
              std::to_string(value < bound.min ? bound.min : bound.max) + " is used");
}

namespace {
template <int N>
bool ReadFloats(const Json& j, float* out, ReadContext& ctx) {
  if (!j.is_array() || j.size() != N) {
    ctx.Problem("expected a list of " + std::to_string(N) + " numbers");
    return false;
  }
  // The float reader returns nothing, so its failures show as growth of the problem count.
  // Comparing counts lets the caller assign its vector whole or not at all.
  const int before = ctx.ProblemCount();
  for (int i = 0; i < N; ++i) {
    // This test runs before the index scope opens, so a non-number is reported against the whole
    // list, while a number too large for a float is reported at its own index.
    if (!j[static_cast<std::size_t>(i)].is_number()) {
      ctx.Problem("expected a list of " + std::to_string(N) + " numbers");
      return false;
    }
    ReadContext::Scope scope(ctx, static_cast<std::size_t>(i));
    FieldTraits<float>::Read(j[static_cast<std::size_t>(i)], out[i], ctx);
  }
  return ctx.ProblemCount() == before;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

void FieldTraits<Vector2>::Read(const Json& j, Vector2& v, ReadContext& ctx) {
  float f[2];
  if (ReadFloats<2>(j, f, ctx)) v = {f[0], f[1]};
}
void FieldTraits<Vector3>::Read(const Json& j, Vector3& v, ReadContext& ctx) {
  float f[3];
  if (ReadFloats<3>(j, f, ctx)) v = {f[0], f[1], f[2]};
}
void FieldTraits<Vector4>::Read(const Json& j, Vector4& v, ReadContext& ctx) {
  float f[4];
  if (ReadFloats<4>(j, f, ctx)) v = {f[0], f[1], f[2], f[3]};
}
void FieldTraits<Quaternion>::Read(const Json& j, Quaternion& v, ReadContext& ctx) {
  float f[3];
  // The three angles go through Math::Euler only after all of them were read, so a bad list leaves
  // the rotation as it was.
  if (ReadFloats<3>(j, f, ctx)) v = Math::Euler({f[0], f[1], f[2]});
}

void FieldTraits<Color>::Read(const Json& j, Color& v, ReadContext& ctx) {
  if (j.is_string()) {
    const auto s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      // Alpha starts at 1, so the forms without an alpha part give an opaque colour.
      float c[4] = {0, 0, 0, 1};
      bool ok = true;
      for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        // Each step takes the two digits after position i. "#FF8000" gives 255, 128 and 0, stored
        // as 1.0, about 0.502 and 0.0. A bad digit makes a meaningless component, but ok then
        // keeps it from being used.
        const int hi = HexDigit(s[i + 1]), lo = i + 2 < s.size() ? HexDigit(s[i + 2]) : -1;
        if (hi < 0 || lo < 0) ok = false;
        c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      if (ok) {
        v = {c[0], c[1], c[2], c[3]};
        return;
      }
    }
    return ctx.Problem("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    float c[4] = {0, 0, 0, 1};
    const int before = ctx.ProblemCount();
    for (std::size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) return ctx.Problem("expected colour components as numbers");
      ReadContext::Scope scope(ctx, i);
      FieldTraits<float>::Read(j[i], c[i], ctx);
    }
    if (ctx.ProblemCount() == before) v = {c[0], c[1], c[2], c[3]};
    return;
  }
  ctx.Problem("expected a colour: [r, g, b], [r, g, b, a] or \"#RRGGBB\"");
}

// ---- data-declared calls ----------------------------------------------------------------------

std::string_view MethodArgTypeName(MethodArgType type) {
  switch (type) {
    case MethodArgType::None:
      return "nothing";
    case MethodArgType::Bool:
      return "a bool";
    case MethodArgType::Int:
      return "an integer";
    case MethodArgType::Float:
      return "a number";
    case MethodArgType::String:
      return "a string";
  }
  return "?";
}

void FieldTraits<MethodArg>::Read(const Json& j, MethodArg& v, ReadContext& ctx) {
  // Starts from a blank argument, so nothing of an earlier value remains beside the new type.
  v = MethodArg{};
  if (j.is_boolean()) {
    v.type = MethodArgType::Bool;
    v.b = j.get<bool>();
  } else if (j.is_number_integer()) {
    v.type = MethodArgType::Int;
    FieldTraits<int32_t>::Read(j, v.i, ctx);
    // The float copy is kept next to the integer so the argument can later go to a float parameter
    // by changing only its type tag.
    v.f = static_cast<float>(v.i);
  } else if (j.is_number()) {
    v.type = MethodArgType::Float;
    FieldTraits<float>::Read(j, v.f, ctx);
  } else if (j.is_string()) {
    v.type = MethodArgType::String;
    v.s = j.get<std::string>();
  } else {
    ctx.Problem("expected a bool, a number or a string");
  }
}

namespace {
// Whether a value written as given suits a parameter of type wanted: a whole number may go to
// a float parameter, nothing else converts.
bool ArgFits(MethodArgType given, MethodArgType wanted) {
  return given == wanted || (given == MethodArgType::Int && wanted == MethodArgType::Float);
}
}  // namespace

namespace {
// Lets a failed lookup report and return null in one statement.
const MethodInfo* NoMethod(ReadContext& ctx, std::string message) {
  ctx.Problem(std::move(message));
  return nullptr;
}

// What an object itself offers to data, after its components.
const TypeInfo& ObjectMethods() {
  // Built once and kept until the program ends, because bound calls hold pointers to the
  // MethodInfo inside it.
  static const TypeInfo info = [] {
    TypeInfo i;
    i.name = "GameObject";
    i.methods.push_back(MethodInfo{"SetActive", MethodArgType::Bool, [](void* owner, const MethodArg& arg) {
                                     static_cast<GameObject*>(owner)->SetActive(arg.b);
                                   }});
    return i;
  }();
  return info;
}

// The method on target (the first component of an object that has it), with the call aimed at
// its owner; reported under "method" when there is none.
const MethodInfo* FindCallee(Object* target, const std::string& name, PersistentCall& call,
                             ReadContext& ctx) {
  ReadContext::Scope scope(ctx, "method");
  const MethodInfo* method = nullptr;
  if (GameObject* go = detail::AsGameObject(target)) {
    for (const auto& c : go->Components()) {
      const ComponentType* type = c->Type();
      // Components without a field list have no methods to offer and are passed over.
      if (!type || !type->fields) continue;
      if ((method = type->fields->FindMethod(name))) {
        call.target = c.get();
        // The type is stored with the target because invoking needs it to turn the component into
        // the exact class the method was declared on.
        call.componentType = type;
        break;
      }
    }
    // Reached only when no component has the name, so a component's own "SetActive" takes
    // precedence. Both type pointers stay null, which marks the call as aimed at the object
    // itself.
    if (!method && (method = ObjectMethods().FindMethod(name))) call.target = go;
    if (!method) return NoMethod(ctx, "no component of \"" + go->Name() + "\" has a method \"" + name + "\"");
  } else if (auto* asset = dynamic_cast<Asset*>(target)) {
    const AssetType* type = asset->Type();
    if (type && type->fields) method = type->fields->FindMethod(name);
    if (!method)
      return NoMethod(ctx, "the asset \"" + asset->AssetPath() + "\" has no method \"" + name + "\"");
    call.target = asset;
    call.assetType = type;
  } else {
    return NoMethod(ctx, "the target can have no methods");
  }
  return method;
}

}  // namespace

namespace detail {
void ReadPersistentCall(const Json& j, PersistentCall& call, MethodArgType eventArg, ReadContext& ctx) {
  // The method is null from here until the last line, so each early return leaves a call that the
  // event reader drops.
  call = PersistentCall{};
  if (!j.is_object() || !j.contains("target") || !j.contains("method") || !j["method"].is_string())
    return ctx.Problem("expected {\"target\": {\"ref\"/\"asset\": ...}, \"method\": name}");
  // An unknown member is reported but does not stop the call from being bound.
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "target" || it.key() == "method" || it.key() == "arg") continue;
    ReadContext::Scope scope(ctx, it.key());
    ctx.Problem("unknown member \"" + it.key() + "\"");
  }
  Object* target = nullptr;
  {
    ReadContext::Scope scope(ctx, "target");
    bool isNull = false;
    target = ctx.ResolveReference(j["target"], isNull);
    if (isNull) ctx.Problem("a call needs a target");
    // A failed lookup has already been reported by ResolveReference, so nothing is added here.
    if (!target) return;
    // A template is a blueprint in a scene that never plays: calling it would change every
    // later copy, never a live object.
    if (j["target"].contains("asset") && detail::AsGameObject(target))
      return ctx.Problem("a template cannot be called; aim at an object of this one with {\"ref\": ...}");
  }
  const std::string name = j["method"].get<std::string>();
  const MethodInfo* method = FindCallee(target, name, call, ctx);
  if (!method) return;
  if (j.contains("arg")) {
    ReadContext::Scope argScope(ctx, "arg");
    const int before = ctx.ProblemCount();
    FieldTraits<MethodArg>::Read(j["arg"], call.arg, ctx);
    // An argument that failed to read has been reported; going on would add a misleading type
    // mismatch.
    if (ctx.ProblemCount() != before) return;
    if (!ArgFits(call.arg.type, method->arg))
      return ctx.Problem(std::string("\"") + name + "\" takes " +
                         std::string(MethodArgTypeName(method->arg)) + ", not " +
                         std::string(MethodArgTypeName(call.arg.type)));
    // Takes the parameter's type once the value fits. For "arg": 2 and a float parameter the tag
    // turns from Int to Float, and the float member already holds 2.0.
    call.arg.type = method->arg;
  } else if (method->arg != MethodArgType::None) {
    // Without "arg" the event's own value must supply the parameter, and the types must match
    // exactly: an integer event does not feed a float method here, although a written integer
    // would.
    if (method->arg != eventArg)
      return ctx.Problem(std::string("\"") + name + "\" takes " +
                         std::string(MethodArgTypeName(method->arg)) + ": give it as \"arg\"");
    call.passEventValue = true;
  }
  call.method = method;
}

void CopyPersistentCall(PersistentCall& d, const PersistentCall& s, const CloneMap& map) {
  d = s;
  // A target inside the cloned tree becomes its copy, so the clone calls its own objects; one
  // outside stays shared. The method and type pointers are the same for both.
  d.target = map.Remap(s.target.Get());
}
}  // namespace detail

void InvokePersistentCall(const PersistentCall& call, const MethodArg* eventValue) {
  Object* target = call.target.Get();
  // A call with no target or no method does nothing.
  if (!target || !call.method) return;
  // The method casts this untyped pointer straight back to its own class, so it must come from the
  // matching exact function. Passing the base pointer instead could give a wrong address where the
  // base is not at the start of the object.
  void* self = nullptr;
  if (call.componentType)
    self = call.componentType->exact(static_cast<Component*>(target));
  else if (call.assetType)
    self = call.assetType->exact(static_cast<Asset*>(target));
  else
    self = detail::AsGameObject(target);
  if (!self) return;
  // The event's value is used only if the call was bound without "arg" and the caller supplies
  // one; otherwise the stored argument goes in.
  call.method->invoke(self, call.passEventValue && eventValue ? *eventValue : call.arg);
}

// ---- registry -------------------------------------------------------------------------------

namespace {
struct Registry {
  std::unordered_map<std::string, const ComponentType*> components;
  std::unordered_map<std::string, const AssetType*> assets;
};
Registry& R() {
  // Created on first use, so types can be registered during static initialisation, whatever order
  // the source files start in.
  static Registry r;
  return r;
}
}  // namespace

void TypeRegistry::Add(const ComponentType& type) {
  // Keeps the address, not a copy, so the type must outlive the registry. Adding a second type
  // under the same name replaces the first.
  R().components[type.name] = &type;
}
void TypeRegistry::Add(const AssetType& type) {
  R().assets[type.name] = &type;
}

const ComponentType* TypeRegistry::FindComponent(std::string_view name) {
  // The map is keyed by std::string, so the view is copied for the lookup. Using find keeps an
  // unknown name from being inserted, and the caller gets nullptr.
  auto it = R().components.find(std::string(name));
  return it == R().components.end() ? nullptr : it->second;
}

const AssetType* TypeRegistry::FindAsset(std::string_view name) {
  auto it = R().assets.find(std::string(name));
  return it == R().assets.end() ? nullptr : it->second;
}

}  // namespace Engine
