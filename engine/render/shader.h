#pragma once
// Shader: a named program and the properties a material may set on it.
//
//   Shader (data asset)  — {"type": "Shader", "fields": {"shaderName": "...", "properties":
//                          [{"name": "_Color", "type": "Color"}, ...]}}
//   Shader::Find(name)   — the engine's built-in shaders, shared and read-only:
//     "Standard"           _Color, _MainTex, _EmissionColor, _EmissionMap (lit, fogged)
//     "Unlit/Color"        _Color, _MainTex
//     "Toon/Special"       _Color, _MainTex, _TintColor, _ColorAdd, _EmissionColor, _EmissionMap
//     "Particles/Unlit"    _Color, _MainTex, _TintColor
//     "Skybox/Panoramic"   _MainTex (panorama), _SkyColor1, _SkyColor2, _SkyColor3
//
// A material's HasProperty asks its shader, so a shader's property list decides which of the
// ambiance colours a material accepts. The GLSL ES 3.00 sources belong to the GPU backend,
// which finds them by ShaderName().

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/asset.h"
#include "engine/reflect.h"

namespace Engine {

enum class ShaderPropertyType : int32_t { Color = 0, Float = 1, Texture = 2, Vector = 3 };

template <>
struct EnumNames<ShaderPropertyType> {
  static std::vector<std::pair<std::string_view, ShaderPropertyType>> Names() {
    return {{"Color", ShaderPropertyType::Color},
            {"Float", ShaderPropertyType::Float},
            {"Texture", ShaderPropertyType::Texture},
            {"Vector", ShaderPropertyType::Vector}};
  }
};

struct ShaderProperty {
  std::string name;
  ShaderPropertyType type = ShaderPropertyType::Color;

  static void Reflect(Fields<ShaderProperty>& f);
};

class Shader : public Asset {
 public:
  Shader() = default;
  Shader(std::string shaderName, std::vector<ShaderProperty> properties);

  // The program's name; the asset's own name when none is given.
  const std::string& ShaderName() const { return shaderName.empty() ? Name() : shaderName; }
  const std::vector<ShaderProperty>& Properties() const { return properties; }
  bool HasProperty(std::string_view name) const;
  bool HasProperty(std::string_view name, ShaderPropertyType type) const;

  // A built-in shader by name, or nullptr.
  static const Shader* Find(std::string_view name);
  static const Shader& Standard();

  static void Reflect(Fields<Shader>& f);

 private:
  std::string shaderName;
  std::vector<ShaderProperty> properties;
};

}  // namespace Engine
