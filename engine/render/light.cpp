/*
 * Keeps the scene registry's list of lights current: a light joins at the end when enabled and
 * leaves when disabled, so the list runs in the order of enabling.
 */
#include "engine/render/light.h"

#include <algorithm>

#include "engine/render/render_registry.h"
#include "engine/scene.h"
#include "engine/transform.h"

namespace Engine {

Vector3 Light::Direction() const {
  return Transform().Forward();
}

void Light::OnEnable() {
  auto& lights = detail::RenderRegistryOf(Scene()).lights;
  // The search keeps a light from being listed twice if OnEnable runs again.
  if (std::find(lights.begin(), lights.end(), this) == lights.end()) lights.push_back(this);
}

void Light::OnDisable() {
  auto& lights = detail::RenderRegistryOf(Scene()).lights;
  lights.erase(std::remove(lights.begin(), lights.end(), this), lights.end());
}

void Light::Reflect(Fields<Light>& f) {
  f.Field("type", &Light::type).Field("color", &Light::color).Field("intensity", &Light::intensity);
  f.Field("shadows", &Light::shadows).Field("shadowStrength", &Light::shadowStrength);
}

}  // namespace Engine
