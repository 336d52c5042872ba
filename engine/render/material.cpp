/*
 * Holds a material's shader choice and property values, and resolves both on request. The main
 * colour and main texture live in fields of their own, which the by-name calls reach as "_Color"
 * and "_MainTex"; other properties sit in one list per value type, searched by name. Setters write
 * the value and raise revision_, while getters fall back to a fixed value when the name is absent.
 * The shader is worked out anew on each Shader() call, so no resolved pointer is kept that could
 * go stale.
 */
#include "engine/render/material.h"

#include <algorithm>

namespace Engine {
namespace {

constexpr std::string_view kMainColor = "_Color";
constexpr std::string_view kMainTexture = "_MainTex";

// A linear search in which the first entry of that name wins. The result points into the vector,
// so use it before anything is added to or erased from the list.
template <class P>
P* FindProperty(std::vector<P>& list, std::string_view name) {
  for (auto& p : list)
    if (p.name == name) return &p;
  return nullptr;
}

template <class P>
const P* FindProperty(const std::vector<P>& list, std::string_view name) {
  for (const auto& p : list)
    if (p.name == name) return &p;
  return nullptr;
}

}  // namespace

void MaterialColor::Reflect(Fields<MaterialColor>& f) {
  f.Field("name", &MaterialColor::name).Field("value", &MaterialColor::value);
}
void MaterialFloat::Reflect(Fields<MaterialFloat>& f) {
  f.Field("name", &MaterialFloat::name).Field("value", &MaterialFloat::value);
}
void MaterialVector::Reflect(Fields<MaterialVector>& f) {
  f.Field("name", &MaterialVector::name).Field("value", &MaterialVector::value);
}
void MaterialTexture::Reflect(Fields<MaterialTexture>& f) {
  f.Field("name", &MaterialTexture::name).Field("texture", &MaterialTexture::texture);
}

// Materials never write to their shader; the reference is non-const only because designer
// references are.
Material::Material(const Engine::Shader* s) : shader(const_cast<Engine::Shader*>(s)) {}

// Copies field by field into a fresh Material, so a new data member must be added here as well or
// copies lose it. Textures and shader are copied as references and stay shared with the original.
// revision_ is not copied: the new material starts at 1 and counts its own changes.
std::unique_ptr<Material> Material::Instantiate(const Material& original) {
  auto copy = std::make_unique<Material>();
  copy->SetName(original.Name());
  copy->mainTextureScale = original.mainTextureScale;
  copy->mainTextureOffset = original.mainTextureOffset;
  copy->renderQueue = original.renderQueue;
  copy->shader = original.shader;
  copy->shaderName = original.shaderName;
  copy->color = original.color;
  copy->mainTexture = original.mainTexture;
  copy->colors = original.colors;
  copy->floats = original.floats;
  copy->vectors = original.vectors;
  copy->textures = original.textures;
  copy->keywords = original.keywords;
  return copy;
}

const Engine::Shader& Material::Shader() const {
  if (const Engine::Shader* s = shader.Get()) return *s;
  // An unknown name falls through to "Standard" instead of failing, so a reference can be returned
  // whatever the data says.
  if (!shaderName.empty())
    if (const Engine::Shader* s = Engine::Shader::Find(shaderName)) return *s;
  return Engine::Shader::Standard();
}

void Material::SetShader(const Engine::Shader* s) {
  shader = const_cast<Engine::Shader*>(s);
  // Without this, SetShader(nullptr) would fall back to the old name in Shader() instead of to
  // "Standard".
  shaderName.clear();
  ++revision_;
}

bool Material::HasProperty(std::string_view name) const {
  return Shader().HasProperty(name);
}

void Material::SetColor(const Engine::Color& c) {
  color = c;
  ++revision_;
}

Engine::Color Material::GetColor(std::string_view name) const {
  // The main colour is never looked up in colors, so a name match here has to come before the
  // search.
  if (name == kMainColor) return color;
  const MaterialColor* p = FindProperty(colors, name);
  return p ? p->value : Engine::Color::Black();
}

void Material::SetColor(std::string_view name, const Engine::Color& c) {
  // Raised even when the new value equals the old one; the setters do not compare.
  ++revision_;
  if (name == kMainColor) {
    color = c;
  } else if (MaterialColor* p = FindProperty(colors, name)) {
    p->value = c;
  } else {
    colors.push_back({std::string(name), c});
  }
}

float Material::GetFloat(std::string_view name) const {
  const MaterialFloat* p = FindProperty(floats, name);
  return p ? p->value : 0.0f;
}

void Material::SetFloat(std::string_view name, float value) {
  ++revision_;
  if (MaterialFloat* p = FindProperty(floats, name)) {
    p->value = value;
  } else {
    floats.push_back({std::string(name), value});
  }
}

Vector4 Material::GetVector(std::string_view name) const {
  const MaterialVector* p = FindProperty(vectors, name);
  return p ? p->value : Vector4(0);
}

void Material::SetVector(std::string_view name, const Vector4& value) {
  ++revision_;
  if (MaterialVector* p = FindProperty(vectors, name)) {
    p->value = value;
  } else {
    vectors.push_back({std::string(name), value});
  }
}

void Material::SetMainTexture(Texture* texture) {
  mainTexture = texture;
  ++revision_;
}

Texture* Material::GetTexture(std::string_view name) const {
  if (name == kMainTexture) return mainTexture.Get();
  const MaterialTexture* p = FindProperty(textures, name);
  // Null can mean two things here: no entry of that name, or an entry whose texture is null.
  return p ? p->texture.Get() : nullptr;
}

void Material::SetTexture(std::string_view name, Texture* texture) {
  ++revision_;
  if (name == kMainTexture) {
    mainTexture = texture;
  } else if (MaterialTexture* p = FindProperty(textures, name)) {
    // Setting nullptr keeps the entry with an empty reference; entries are not removed.
    p->texture = texture;
  } else {
    textures.push_back({std::string(name), Ref<Texture>(texture)});
  }
}

void Material::EnableKeyword(std::string_view keyword) {
  // Returning early keeps the list free of a second copy and leaves revision_ alone when nothing
  // changes.
  if (IsKeywordEnabled(keyword)) return;
  keywords.emplace_back(keyword);
  ++revision_;
}

void Material::DisableKeyword(std::string_view keyword) {
  const auto it = std::find(keywords.begin(), keywords.end(), keyword);
  // Disabling a keyword that is not on is no change either, so revision_ stays.
  if (it == keywords.end()) return;
  keywords.erase(it);
  ++revision_;
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
  return std::find(keywords.begin(), keywords.end(), keyword) != keywords.end();
}

// revision_ is left out because it is a run-time counter, not designer data.
void Material::Reflect(Fields<Material>& f) {
  f.Field("shader", &Material::shader)
      .Field("shaderName", &Material::shaderName)
      .Field("color", &Material::color)
      .Field("mainTexture", &Material::mainTexture)
      .Field("mainTextureScale", &Material::mainTextureScale)
      .Field("mainTextureOffset", &Material::mainTextureOffset)
      .Field("colors", &Material::colors)
      .Field("floats", &Material::floats)
      .Field("vectors", &Material::vectors)
      .Field("textures", &Material::textures)
      .Field("keywords", &Material::keywords)
      .Field("renderQueue", &Material::renderQueue);
}

void Material::Validate(std::vector<std::string>& problems) const {
  // Shader() hides a misspelt name by using "Standard", so it is reported here. The name is
  // checked only when no shader reference was set, since the reference takes precedence.
  if (!shader.WasSet() && !shaderName.empty() && !Engine::Shader::Find(shaderName))
    problems.push_back("unknown built-in shader \"" + shaderName + "\"");
}

}  // namespace Engine
