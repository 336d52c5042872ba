/*
 * Registers the game flow's two data assets and seven components with the engine's type registry,
 * each under a name string given beside its class.
 */
#include "gameflow/register_types.h"

#include "engine/registry.h"
#include "gameflow/abyss.h"
#include "gameflow/cam_controller.h"
#include "gameflow/core_behaviour.h"
#include "gameflow/core_controller.h"
#include "gameflow/core_def.h"
#include "gameflow/progression_def.h"
#include "gameflow/section.h"
#include "gameflow/section_framing.h"

void RegisterGameflowTypes() {
  // The strings are separate from the C++ names: renaming a class leaves its registered name as it
  // was, while editing a string changes the name the registry receives.
  Engine::TypeRegistry::DataAsset<CoreDef>("CoreDef");
  Engine::TypeRegistry::DataAsset<ProgressionDef>("ProgressionDef");
  Engine::TypeRegistry::Component<CoreDefProvider>("CoreDefProvider");
  Engine::TypeRegistry::Component<Section>("Section");
  Engine::TypeRegistry::Component<SampleTarget>("SampleTarget");
  Engine::TypeRegistry::Component<CoreController>("CoreController");
  Engine::TypeRegistry::Component<CamController>("CamController");
  Engine::TypeRegistry::Component<SectionFraming>("SectionFraming");
  Engine::TypeRegistry::Component<Abyss>("Abyss");
}
