#include "engine/register_types.h"

#include "engine/animator.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_settings.h"
#include "engine/registry.h"
#include "engine/text.h"

namespace Engine {

void RegisterEngineTypes() {
  TypeRegistry::Component<Rigidbody>("Rigidbody");
  TypeRegistry::Component<SphereCollider>("SphereCollider");
  TypeRegistry::Component<BoxCollider>("BoxCollider");
  TypeRegistry::Component<CapsuleCollider>("CapsuleCollider");
  TypeRegistry::Component<MeshCollider>("MeshCollider");
  TypeRegistry::DataAsset<PhysicsSettings>("PhysicsSettings");
  TypeRegistry::Component<Animator>("Animator");
  TypeRegistry::Component<Text>("Text");
}

}  // namespace Engine
