#pragma once
// AmbianceDef: one visual theme of the scene (sky, fog, special-material colours, decorative
// templates, hidden elements) and its optional fire variant.
//
//   SpecialColorDef   — how the theme colours one special material
//   SpecialPrefabDef  — the decorative template an AmbiancePrefabSpawner shows for a spawner id
//   GetSpecialColor / GetSpecialPrefab — first entry with that id (exact comparison), or null
//   TryDefault / TryOnFire — designer commands: show this theme now in the current scene
//
// Data asset: {"type": "AmbianceDef", "fields": {"fogDistance": {"asset": ...} or null,
//   "skyPano": {"asset": "ambiance/textures/..."}, "fogColor": [r, g, b, a], "specialColors":
//   [...], "specialPrefabs": [...], "hiddenElementsIds": [...], "fireAmbiance": {"asset": ...}}}

#include <string>
#include <vector>

#include "ambiance/fog_distance.h"
#include "engine/asset.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/render/texture.h"
#include "engine/transform.h"

namespace Ambiance {

struct SpecialColorDef {
  std::string id;
  Engine::Color color = Engine::Color::White();
  Engine::Color colorAdd = Engine::Color::Clear();
  Engine::Ref<Engine::Texture> texture;
  Engine::Color colorEmission = Engine::Color::Black();  // may exceed 1 (high dynamic range)
  Engine::Ref<Engine::Texture> textureEmission;

  static void Reflect(Engine::Fields<SpecialColorDef>& f) {
    f.Field("id", &SpecialColorDef::id)
        .Field("color", &SpecialColorDef::color)
        .Field("colorAdd", &SpecialColorDef::colorAdd)
        .Field("texture", &SpecialColorDef::texture)
        .Field("colorEmission", &SpecialColorDef::colorEmission)
        .Field("textureEmission", &SpecialColorDef::textureEmission);
  }
};

struct SpecialPrefabDef {
  std::string id;
  Engine::Ref<Engine::Transform> prefab;
  // Ends of the segment, in the spawner's local space, on which the instance is placed.
  Engine::Vector3 offsetMin{0};
  Engine::Vector3 offsetMax{0};

  static void Reflect(Engine::Fields<SpecialPrefabDef>& f) {
    f.Field("id", &SpecialPrefabDef::id)
        .Field("prefab", &SpecialPrefabDef::prefab)
        .Field("offsetMin", &SpecialPrefabDef::offsetMin)
        .Field("offsetMax", &SpecialPrefabDef::offsetMax);
  }
};

class AmbianceDef : public Engine::Asset {
 public:
  Engine::Ref<FogDistance> fogDistance;  // none: the catalogue's defaultFogDistance
  Engine::Ref<Engine::Texture> skyPano;
  Engine::Color fogColor = Engine::Color{0.5f, 0.5f, 0.5f, 1};
  std::vector<SpecialColorDef> specialColors;
  std::vector<SpecialPrefabDef> specialPrefabs;
  std::vector<std::string> hiddenElementsIds;
  Engine::Ref<AmbianceDef> fireAmbiance;

  const SpecialColorDef* GetSpecialColor(const std::string& id) const;
  const SpecialPrefabDef* GetSpecialPrefab(const std::string& id) const;

  // Designer commands ("Try default", "Try on fire"): hand this theme to the current scene's
  // AmbianceController, without storing it as the player's choice.
  void TryDefault();
  void TryOnFire();

  static void Reflect(Engine::Fields<AmbianceDef>& f) {
    f.Field("fogDistance", &AmbianceDef::fogDistance)
        .Field("skyPano", &AmbianceDef::skyPano)
        .Field("fogColor", &AmbianceDef::fogColor)
        .Field("specialColors", &AmbianceDef::specialColors)
        .Field("specialPrefabs", &AmbianceDef::specialPrefabs)
        .Field("hiddenElementsIds", &AmbianceDef::hiddenElementsIds)
        .Field("fireAmbiance", &AmbianceDef::fireAmbiance);
  }
};

}  // namespace Ambiance
