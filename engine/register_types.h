#pragma once
// Names the engine's own component and asset classes for the asset loader: the physics
// components ("Rigidbody", "SphereCollider", "BoxCollider", "CapsuleCollider", "MeshCollider")
// and the "PhysicsSettings" data asset. Call before loading assets; calling it again is harmless.

namespace Engine {

void RegisterEngineTypes();

}  // namespace Engine
