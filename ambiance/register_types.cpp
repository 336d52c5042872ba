/*
 * Gives the type registry a string name for each ambiance class that data can create, with assets
 * going through DataAsset and scene parts through Component.
 */
#include "ambiance/register_types.h"

#include "ambiance/ambiance_controller.h"
#include "ambiance/ambiance_def.h"
#include "ambiance/ambiance_hide.h"
#include "ambiance/ambiance_prefab_spawner.h"
#include "ambiance/ambiance_special_color.h"
#include "ambiance/ambiance_special_color_array.h"
#include "ambiance/ambiance_ui_image_color.h"
#include "ambiance/ambiances_def.h"
#include "ambiance/ambiant_particle_color.h"
#include "ambiance/fog_distance.h"
#include "engine/registry.h"

namespace Ambiance {

// The strings are what data files carry, as in "type": "AmbianceDef", so renaming a C++ class
// should leave its string alone. AmbianceSpecialBase has no entry because its Apply does nothing;
// derived appliers take over its autoApply field through Inherit.
void RegisterAmbianceTypes() {
  Engine::TypeRegistry::DataAsset<FogDistance>("FogDistance");
  Engine::TypeRegistry::DataAsset<AmbianceDef>("AmbianceDef");
  Engine::TypeRegistry::DataAsset<AmbiancesDef>("AmbiancesDef");
  Engine::TypeRegistry::Component<AmbianceController>("AmbianceController");
  Engine::TypeRegistry::Component<AmbianceSpecialColor>("AmbianceSpecialColor");
  Engine::TypeRegistry::Component<AmbianceSpecialColorArray>("AmbianceSpecialColorArray");
  Engine::TypeRegistry::Component<AmbianceHide>("AmbianceHide");
  Engine::TypeRegistry::Component<AmbianceUIImageColor>("AmbianceUIImageColor");
  Engine::TypeRegistry::Component<AmbiantParticleColor>("AmbiantParticleColor");
  Engine::TypeRegistry::Component<AmbiancePrefabSpawner>("AmbiancePrefabSpawner");
}

}  // namespace Ambiance
