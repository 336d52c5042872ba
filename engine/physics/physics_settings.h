#pragma once
// PhysicsSettings: the project's physics configuration as a data asset ("PhysicsSettings").
//
//   layers       — named layers beyond the built-in ones: [{"index": 8, "name": "Ball"}, ...]
//   ignoredPairs — pairs of layer names that never collide: [{"a": "AI", "b": "Ground"}, ...]
//   gravity      — default (0, -9.81, 0); fixedTimestep — default 0.02 s
//
// ApplyLayers() resets the process-wide layer table (PhysicsLayers) and applies the layers and
// pairs; the asset loader calls it as soon as a folder's settings are read, before it resolves
// the layer names that templates use. Apply() does that too, makes gravity the default of new
// worlds, and gives the current scene (if any) this gravity and fixed step: call it once the
// playing scene exists.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/asset.h"
#include "engine/math.h"
#include "engine/reflect.h"

namespace Engine {

struct PhysicsLayerName {
  int32_t index = 0;
  std::string name;
  static void Reflect(Fields<PhysicsLayerName>& f);
};

struct PhysicsLayerPair {
  std::string a;
  std::string b;
  static void Reflect(Fields<PhysicsLayerPair>& f);
};

class PhysicsSettings : public Asset {
 public:
  std::vector<PhysicsLayerName> layers;
  std::vector<PhysicsLayerPair> ignoredPairs;
  Vector3 gravity{0, -9.81f, 0};
  float fixedTimestep = 0.02f;

  static void Reflect(Fields<PhysicsSettings>& f);
  void Validate(std::vector<std::string>& problems) const override;

  void ApplyLayers() const;
  void Apply() const;
};

}  // namespace Engine
