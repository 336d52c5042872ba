/*
 * Stores the fog, sky, ambient light and shadow reach in the current scene's statics and serves
 * them through static accessors. Getters go through Read, which falls back to constant defaults
 * when no scene is current; setters go through State and drop the value in that case. The renderer
 * reads them afresh for each frame it draws with a camera.
 */
#include "engine/render/render_settings.h"

#include <algorithm>

#include "engine/object.h"
#include "engine/render/material.h"
#include "engine/scene.h"

namespace Engine {
namespace {

struct RenderSettingsState {
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogStart = 0;
  float fogEnd = 300;
  Ref<Material> skybox;
  Color ambient{0.21f, 0.23f, 0.26f, 1};
  float shadowDistance = 40;
};

// Built from the same member initialisers as a scene's own state, so both report the same starting
// values.
const RenderSettingsState kDefaults{};

// Null without a current scene; each setter has to check it before writing.
RenderSettingsState* State() {
  Scene* scene = Scene::Current();
  return scene ? &scene->Statics<RenderSettingsState>() : nullptr;
}

// The reference points into the current scene's state, so accessors copy the value out instead of
// holding on to it.
const RenderSettingsState& Read() {
  const RenderSettingsState* s = State();
  return s ? *s : kDefaults;
}

}  // namespace

bool RenderSettings::Fog() {
  return Read().fog;
}
void RenderSettings::SetFog(bool enabled) {
  if (auto* s = State()) s->fog = enabled;
}
Color RenderSettings::FogColor() {
  return Read().fogColor;
}
void RenderSettings::SetFogColor(const Color& c) {
  if (auto* s = State()) s->fogColor = c;
}
float RenderSettings::FogStartDistance() {
  return Read().fogStart;
}
void RenderSettings::SetFogStartDistance(float distance) {
  if (auto* s = State()) s->fogStart = distance;
}
float RenderSettings::FogEndDistance() {
  return Read().fogEnd;
}
void RenderSettings::SetFogEndDistance(float distance) {
  if (auto* s = State()) s->fogEnd = distance;
}
Material* RenderSettings::Skybox() {
  return Read().skybox.Get();
}
void RenderSettings::SetSkybox(Material* material) {
  if (auto* s = State()) s->skybox = material;
}
Color RenderSettings::AmbientLight() {
  return Read().ambient;
}
void RenderSettings::SetAmbientLight(const Color& c) {
  if (auto* s = State()) s->ambient = c;
}
float RenderSettings::ShadowDistance() {
  return Read().shadowDistance;
}
void RenderSettings::SetShadowDistance(float distance) {
  // Written this way round, a NaN distance lands on the minimum too: a shadow box of no size
  // would divide by zero in the backend.
  if (auto* s = State()) s->shadowDistance = std::max(1.0f, distance);
}

}  // namespace Engine
