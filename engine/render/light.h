#pragma once
// Light: a directional light shining along the object's forward axis (+z). The renderer
// lights the frame with the first enabled one; without any, only ambient light remains.
//
//   shadows         — None, Hard or Soft (a wider filter on the shadow's edge); None by default
//   shadowStrength  — how dark a shadow is: 0 leaves the sun's light, 1 takes it all away

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/reflect.h"

namespace Engine {

enum class LightType : int32_t { Directional = 0 };

template <>
struct EnumNames<LightType> {
  static std::vector<std::pair<std::string_view, LightType>> Names() {
    return {{"Directional", LightType::Directional}};
  }
};

enum class LightShadows : int32_t { None = 0, Hard = 1, Soft = 2 };

template <>
struct EnumNames<LightShadows> {
  static std::vector<std::pair<std::string_view, LightShadows>> Names() {
    return {{"None", LightShadows::None}, {"Hard", LightShadows::Hard}, {"Soft", LightShadows::Soft}};
  }
};

class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Color color = Color::White();
  float intensity = 1;
  LightShadows shadows = LightShadows::None;
  float shadowStrength = 1;

  Vector3 Direction() const;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(Fields<Light>& f);
};

}  // namespace Engine
