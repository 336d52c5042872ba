#include "engine/reflect.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/assets.h"
#include "engine/game_object.h"

namespace Engine {

std::string AssetProblem::ToString() const {
  std::string s = file;
  if (!pointer.empty()) s += ": " + pointer;
  return s + ": " + message;
}

std::string DemangledName(const std::type_info& type) {
  int status = 0;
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
  for (const auto& c : object.Components())
    if (matches(c.get())) return c.get();
  return nullptr;
}
}  // namespace detail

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
  if (problems_) problems_->push_back({file_, Pointer(), std::move(message)});
}

int ReadContext::ProblemCount() const {
  return problems_ ? static_cast<int>(problems_->size()) : 0;
}

Object* ReadContext::ResolveReference(const Json& j, bool& isNull) {
  isNull = j.is_null();
  if (isNull) return nullptr;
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
    return t ? &t->GameObject() : nullptr;
  }
  Problem("expected {\"asset\": path}, {\"ref\": path} or null");
  return nullptr;
}

const FieldInfo* TypeInfo::Find(std::string_view fieldName) const {
  for (const auto& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

void TypeInfo::Read(void* owner, const Json& j, ReadContext& ctx) const {
  if (!j.is_object()) return ctx.Problem("expected an object with the fields of " + name);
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

void TypeInfo::Copy(void* dst, const void* src, const CloneMap& map) const {
  for (const auto& f : fields) f.copy(dst, src, map);
}

void FieldTraits<std::string>::Read(const Json& j, std::string& v, ReadContext& ctx) {
  if (!j.is_string()) return ctx.Problem("expected a string");
  v = j.get<std::string>();
}

namespace {
template <int N>
bool ReadFloats(const Json& j, float* out, ReadContext& ctx) {
  if (!j.is_array() || j.size() != N) {
    ctx.Problem("expected a list of " + std::to_string(N) + " numbers");
    return false;
  }
  for (int i = 0; i < N; ++i) {
    if (!j[static_cast<std::size_t>(i)].is_number()) {
      ctx.Problem("expected a list of " + std::to_string(N) + " numbers");
      return false;
    }
    out[i] = j[static_cast<std::size_t>(i)].get<float>();
  }
  return true;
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
  if (ReadFloats<3>(j, f, ctx)) v = Math::Euler({f[0], f[1], f[2]});
}

void FieldTraits<Color>::Read(const Json& j, Color& v, ReadContext& ctx) {
  if (j.is_string()) {
    const auto s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      float c[4] = {0, 0, 0, 1};
      bool ok = true;
      for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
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
    for (std::size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) return ctx.Problem("expected colour components as numbers");
      c[i] = j[i].get<float>();
    }
    v = {c[0], c[1], c[2], c[3]};
    return;
  }
  ctx.Problem("expected a colour: [r, g, b], [r, g, b, a] or \"#RRGGBB\"");
}

// ---- registry -------------------------------------------------------------------------------

namespace {
struct Registry {
  std::unordered_map<std::string, const ComponentType*> components;
  std::unordered_map<std::string, const AssetType*> assets;
};
Registry& R() {
  static Registry r;
  return r;
}
}  // namespace

void TypeRegistry::Add(const ComponentType& type) {
  R().components[type.name] = &type;
}
void TypeRegistry::Add(const AssetType& type) {
  R().assets[type.name] = &type;
}

const ComponentType* TypeRegistry::FindComponent(std::string_view name) {
  auto it = R().components.find(std::string(name));
  return it == R().components.end() ? nullptr : it->second;
}

const AssetType* TypeRegistry::FindAsset(std::string_view name) {
  auto it = R().assets.find(std::string(name));
  return it == R().assets.end() ? nullptr : it->second;
}

}  // namespace Engine
