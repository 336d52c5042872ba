#pragma once
// Material: a shader plus the values of its properties, shared by every renderer that uses it.
//
//   Color() / SetColor(c)              — the main colour ("_Color")
//   MainTexture() / SetMainTexture(t)  — the main texture ("_MainTex"); mainTextureScale/Offset
//   GetColor/SetColor, GetFloat/SetFloat, GetVector/SetVector, GetTexture/SetTexture (by name)
//   HasProperty(name)                  — whether the shader declares the property
//   EnableKeyword/DisableKeyword/IsKeywordEnabled — shader variants such as "_EMISSION"
//   Material::Instantiate(original)    — an independent copy owned by the caller
//
// Setting a property the shader lacks still stores it (and GetX returns it): code that writes a
// whole set of colours need not ask first, and switching to a shader that has them shows them.
// Revision() grows with every change, so a GPU backend re-sends uniforms only when needed.
//
// Data asset: {"type": "Material", "fields": {"shader": {"asset": "..."} or "shaderName":
//   "Standard", "color": [r, g, b, a], "mainTexture": {"asset": "..."}, "mainTextureScale":
//   [x, y], "colors": [{"name": "_TintColor", "value": [...]}], "floats": [{"name", "value"}],
//   "vectors": [{"name", "value"}], "textures": [{"name", "texture"}], "keywords": [...],
//   "renderQueue": 2000}}. Without either shader setting the material uses "Standard".

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/asset.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace Engine {

struct MaterialColor {
  std::string name;
  Engine::Color value = Engine::Color::White();
  static void Reflect(Fields<MaterialColor>& f);
};
struct MaterialFloat {
  std::string name;
  float value = 0;
  static void Reflect(Fields<MaterialFloat>& f);
};
struct MaterialVector {
  std::string name;
  Vector4 value{0};
  static void Reflect(Fields<MaterialVector>& f);
};
struct MaterialTexture {
  std::string name;
  Ref<Texture> texture;
  static void Reflect(Fields<MaterialTexture>& f);
};

class Material : public Asset {
 public:
  static constexpr int kGeometryQueue = 2000;
  static constexpr int kTransparentQueue = 3000;

  Vector2 mainTextureScale{1, 1};
  Vector2 mainTextureOffset{0, 0};
  int32_t renderQueue = kGeometryQueue;

  Material() = default;
  explicit Material(const Engine::Shader* shader);

  static std::unique_ptr<Material> Instantiate(const Material& original);

  // The shader in use: the asset, else the built-in named by shaderName, else "Standard".
  const Engine::Shader& Shader() const;
  void SetShader(const Engine::Shader* shader);
  bool HasProperty(std::string_view name) const;

  Engine::Color Color() const { return color; }
  void SetColor(const Engine::Color& c);
  Engine::Color GetColor(std::string_view name) const;  // black when never set
  void SetColor(std::string_view name, const Engine::Color& c);
  float GetFloat(std::string_view name) const;  // 0 when never set
  void SetFloat(std::string_view name, float value);
  Vector4 GetVector(std::string_view name) const;  // zero when never set
  void SetVector(std::string_view name, const Vector4& value);
  Texture* MainTexture() const { return mainTexture.Get(); }
  void SetMainTexture(Texture* texture);
  Texture* GetTexture(std::string_view name) const;  // nullptr when never set
  void SetTexture(std::string_view name, Texture* texture);

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  const std::vector<std::string>& ShaderKeywords() const { return keywords; }

  const std::vector<MaterialColor>& Colors() const { return colors; }
  const std::vector<MaterialFloat>& Floats() const { return floats; }
  const std::vector<MaterialVector>& Vectors() const { return vectors; }
  const std::vector<MaterialTexture>& Textures() const { return textures; }
  uint32_t Revision() const { return revision_; }

  static void Reflect(Fields<Material>& f);
  void Validate(std::vector<std::string>& problems) const override;

 private:
  Ref<Engine::Shader> shader;
  std::string shaderName;
  Engine::Color color = Engine::Color::White();
  Ref<Texture> mainTexture;
  std::vector<MaterialColor> colors;
  std::vector<MaterialFloat> floats;
  std::vector<MaterialVector> vectors;
  std::vector<MaterialTexture> textures;
  std::vector<std::string> keywords;
  uint32_t revision_ = 1;
};

}  // namespace Engine
