/*
 * Keeps a fixed table of built-in shaders, made on the first lookup and shared by later ones, and
 * answers which properties a shader accepts. Find walks the table in order and returns a pointer
 * into it, so one name gives the same object each time. Reflect exposes the name and property list
 * of a shader under the field names used in its data.
 */
#include "engine/render/shader.h"

#include <memory>

namespace Engine {
namespace {

using T = ShaderPropertyType;

const std::vector<std::unique_ptr<Shader>>& BuiltIns() {
  // Never destroyed: materials of any scene may point at them until the process ends.
  static const auto* shaders = [] {
    auto* list = new std::vector<std::unique_ptr<Shader>>();
    auto add = [list](std::string name, std::vector<ShaderProperty> props) {
      list->push_back(std::make_unique<Shader>(std::move(name), std::move(props)));
    };
    add("Standard", {{"_Color", T::Color},
                     {"_MainTex", T::Texture},
                     {"_EmissionColor", T::Color},
                     {"_EmissionMap", T::Texture}});
    add("Unlit/Color", {{"_Color", T::Color}, {"_MainTex", T::Texture}});
    add("Toon/Special", {{"_Color", T::Color},
                         {"_MainTex", T::Texture},
                         {"_TintColor", T::Color},
                         {"_ColorAdd", T::Color},
                         {"_EmissionColor", T::Color},
                         {"_EmissionMap", T::Texture}});
    add("Particles/Unlit", {{"_Color", T::Color}, {"_MainTex", T::Texture}, {"_TintColor", T::Color}});
    add("Skybox/Panoramic", {{"_MainTex", T::Texture},
                             {"_SkyColor1", T::Color},
                             {"_SkyColor2", T::Color},
                             {"_SkyColor3", T::Color}});
    return list;
  }();
  return *shaders;
}

}  // namespace

void ShaderProperty::Reflect(Fields<ShaderProperty>& f) {
  f.Field("name", &ShaderProperty::name).Field("type", &ShaderProperty::type);
}

// The asset name is set to the same text. It is read from the member, because the parameter has
// already been moved from.
Shader::Shader(std::string name, std::vector<ShaderProperty> props)
    : shaderName(std::move(name)), properties(std::move(props)) {
  SetName(shaderName);
}

bool Shader::HasProperty(std::string_view name) const {
  for (const auto& p : properties)
    if (p.name == name) return true;
  return false;
}

// Name and type must match on the same entry: "Standard" has _MainTex as a Texture, so asking for
// it as a Color gives false.
bool Shader::HasProperty(std::string_view name, ShaderPropertyType type) const {
  for (const auto& p : properties)
    if (p.name == name && p.type == type) return true;
  return false;
}

// Exact, case-sensitive match.
const Shader* Shader::Find(std::string_view name) {
  for (const auto& s : BuiltIns())
    if (s->ShaderName() == name) return s.get();
  return nullptr;
}

// Relies on "Standard" being the first entry added in BuiltIns(); put new shaders after it.
const Shader& Shader::Standard() {
  return *BuiltIns().front();
}

void Shader::Reflect(Fields<Shader>& f) {
  f.Field("shaderName", &Shader::shaderName).Field("properties", &Shader::properties);
}

}  // namespace Engine
