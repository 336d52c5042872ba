#pragma once
// Rigid-body physics on Bullet, the way the game sees it.
//
//   PhysicsWorld        — one per playing scene (a SceneSystem); steps Bullet at the scene's fixed
//                         step and delivers contacts right after each step
//   PhysicsLayers       — 32 named layers and which pairs of layers collide
//   Rigidbody           — dynamic or kinematic body; MovePosition/MoveRotation of a kinematic body
//                         happen inside the next step, so it pushes and carries what lies on it
//   Collider            — Sphere/Box/Capsule/MeshCollider; a collider on a child object of a body
//                         moves with the body; a collider with no body above it is static
//   Physics             — queries on the current scene's world: Raycast, SphereCastNonAlloc,
//                         SyncTransforms, AutoSyncTransforms
//
// Contacts: after each step, OnCollisionEnter/Exit (solid pairs) and OnTriggerEnter/Exit (a pair
// with a trigger) go to every component of the collider's object and of its body's object,
// enabled or not, for both sides of the pair. Callbacks may destroy, deactivate or create
// bodies; the world applies such changes safely.
//
// Crowds: the trigger colliders on the objects of one body that share a layer are grouped into
// one broadphase entry per body and layer (a compound), so thousands of character triggers on a
// tilting level cost one entry, not thousands; give them a layer that pairs only with the ball's.
//
// Touching: a trigger pair overlaps when Bullet finds an actual overlap (distance <= 0); a solid
// pair touches within 1 cm. Disabling, deactivating, destroying or parking a collider far away
// ends its contacts without an Exit: the collider has left play, and an Exit would reach code that
// is tearing its object down or parking it in a pool.
//
// Transforms: every step, and every query while AutoSyncTransforms is on (the default), first
// takes over what changed: registrations, transforms moved or reparented (of bodies, of static
// colliders and on the path from a collider up to its body). Objects placed beyond 1e18 or at
// non-finite coordinates stay out of Bullet until they come back. A collider's own settings
// (size, centre, isTrigger) and its object's layer are read when it is enabled: to change them,
// disable and enable it. A MeshCollider cannot move with a dynamic body (it is left out, with a
// warning). Mirrors (negative scales) are followed exactly: what Bullet touches is what the
// transform's matrix draws, and a body's rotation is its transform's world rotation.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/reflect.h"
#include "engine/scene.h"

namespace Engine {

class Collider;
class Rigidbody;
class PhysicsWorld;

class PhysicsLayers {
 public:
  static constexpr int kCount = 32;
  // The project's layer table; "Default" is layer 0. Names come from the physics settings asset.
  static int NameToLayer(std::string_view name);  // -1 when unknown
  static std::string LayerToName(int layer);
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
  static void SetLayerName(int layer, std::string name);
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  // Restores the built-in table (names, every pair colliding) and the default gravity.
  static void ResetToDefaults();
  // Bits of the layers that collide with layer (0 for a layer outside 0..31).
  static uint32_t CollisionMask(int layer);
  // Grows with every change of the table, so worlds know when to refresh their filters.
  static uint32_t Version();
};

struct RaycastHit {
  Vector3 point{0};
  Vector3 normal{0};
  float distance = 0;
  Collider* collider = nullptr;
};

struct Collision {
  Collider* collider = nullptr;              // the other collider
  Rigidbody* rigidbody = nullptr;            // the other body, may be null (static)
  Engine::GameObject* gameObject = nullptr;  // the other collider's object
  Vector3 point{0};
  Vector3 normal{0};
};

enum class CollisionDetectionMode { Discrete, Continuous };

template <>
struct EnumNames<CollisionDetectionMode> {
  static std::vector<std::pair<std::string_view, CollisionDetectionMode>> Names() {
    return {{"Discrete", CollisionDetectionMode::Discrete},
            {"Continuous", CollisionDetectionMode::Continuous}};
  }
};

class Rigidbody : public Component {
 public:
  float mass = 1;
  float drag = 0;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  CollisionDetectionMode collisionDetection = CollisionDetectionMode::Discrete;
  float friction = 0.6f;
  float restitution = 0;
  float rollingFriction = 0;

  static void Reflect(Fields<Rigidbody>& f);

  // Kinematic moves: applied during the next physics step.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);
  Vector3 Position() const;
  Quaternion Rotation() const;
  Vector3 Velocity() const;
  void SetVelocity(const Vector3& v);
  Vector3 AngularVelocity() const;
  void SetAngularVelocity(const Vector3& v);
  void AddForce(const Vector3& force);
  float SleepThreshold() const { return sleepThreshold_; }
  void SetSleepThreshold(float threshold);  // 0: never sleeps
  bool IsSleeping() const;
  void WakeUp();
  void SetKinematic(bool kinematic);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // A body has no enabled flag: it goes with its object, so a body can never be out of the world
  // while its colliders are in it.
  bool CanDisable() const override { return false; }

 private:
  friend class PhysicsWorld;
  float sleepThreshold_ = 0.005f;
  void* handle_ = nullptr;  // the world's record
  // Requests kept until the world can apply them (moves: the next step; the rest: once the
  // body has a Bullet object).
  Vector3 movePosition_{0};
  Quaternion moveRotation_{1, 0, 0, 0};
  bool hasMovePosition_ = false;
  bool hasMoveRotation_ = false;
  Vector3 velocity_{0};
  Vector3 angularVelocity_{0};
  Vector3 force_{0};
};

class Collider : public Component {
 public:
  bool isTrigger = false;
  Vector3 center{0};

  static void Reflect(Fields<Collider>& f);

  Rigidbody* AttachedRigidbody() const;
  // World-space axis-aligned bounds.
  void Bounds(Vector3& min, Vector3& max) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  friend class PhysicsWorld;
  void* handle_ = nullptr;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  static void Reflect(Fields<SphereCollider>& f);
};

class BoxCollider : public Collider {
 public:
  Vector3 size{1, 1, 1};
  static void Reflect(Fields<BoxCollider>& f);
};

// Axis along the object's local y; height is the full length, caps included.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2;
  static void Reflect(Fields<CapsuleCollider>& f);
};

// A triangle mesh: one of the generated primitives ("box", "ramp", "cylinder", "quad"), scaled by
// the object's scale. Static or kinematic use only: a triangle mesh has no volume to give a
// moving body its inertia, so a dynamic body leaves it out with a warning.
class MeshCollider : public Collider {
 public:
  std::string mesh = "box";
  static void Reflect(Fields<MeshCollider>& f);
};

class Physics {
 public:
  // The closest collider along the ray; direction need not be normalised.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask = ~0u);
  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      uint32_t layerMask = ~0u);
  // Every collider the sphere touches along the sweep, at most hits.size(), unordered.
  static int SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                std::span<RaycastHit> hits, float maxDistance, uint32_t layerMask = ~0u);
  // Makes the world take over every transform change made since the last step.
  static void SyncTransforms();
  static bool AutoSyncTransforms();
  static void SetAutoSyncTransforms(bool automatic);
  static Vector3 Gravity();
  static void SetGravity(const Vector3& g);
  // Whether queries report trigger colliders (they do by default: the game's casts look for the
  // crowd's characters, which are triggers).
  static bool QueriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
  static PhysicsWorld* World();  // the current scene's world, created on first use
};

}  // namespace Engine
