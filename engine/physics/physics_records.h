#pragma once
// Private to engine/physics: the world's records of bodies, colliders and Bullet objects, and of
// the contacts between steps.
//
// Lifetime: records of components that unregister stay until the next sync outside contact
// delivery, so a callback that disables or destroys anything never leaves a dangling record
// behind for the events still to be delivered.

#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/object.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_shapes.h"

namespace Engine::PhysicsDetail {

struct BodyRec;
struct ColliderRec;
struct Part;

// Bullet reads a kinematic-flagged Part's pose from here at the start of each step, so a
// kinematic move becomes a velocity: body pose × the Part's offset.
struct FollowMotionState final : btMotionState {
  Part* part = nullptr;
  void getWorldTransform(btTransform& worldTrans) const override;
  void setWorldTransform(const btTransform&) override {}
};

enum class PartRole : uint8_t {
  Static,    // no body above; placed from its collider's transform
  Follower,  // moves with its body (kinematic-flagged): any Part of a kinematic body, and the
             // trigger Parts of a dynamic body
  Dynamic,   // a dynamic body's solid colliders: the simulated rigid body
};

struct Part {
  BodyRec* body = nullptr;
  PartRole role = PartRole::Static;
  bool trigger = false;
  bool grouped = false;  // a crowd group: children come and go, always a compound
  bool inWorld = false;
  bool queuedAabb = false;
  int layer = 0;
  uint32_t group = 0, mask = 0;
  int slot = -1;                                    // in the world's store
  btTransform offset = btTransform::getIdentity();  // Part frame in the body frame
  std::unique_ptr<btRigidBody> object;
  std::unique_ptr<CrowdCompound> compound;  // null: the one child's shape is used directly
  std::unique_ptr<FollowMotionState> motion;
  std::vector<ColliderRec*> children;  // by Bullet child index

  // The collider a manifold point's child index names; a Part of one collider ignores the index
  // (it may be a triangle index or -1).
  ColliderRec* ChildAt(int index) const {
    if (children.size() == 1) return children.front();
    if (index < 0 || static_cast<std::size_t>(index) >= children.size()) return nullptr;
    return children[static_cast<std::size_t>(index)];
  }
};

struct ColliderRec {
  // Every character of a crowd registers its collider at each warm-up: the records come from
  // the recycled blocks objects are made of, not from the heap.
  static void* operator new(std::size_t size) { return detail::RecycledAllocate(size); }
  static void operator delete(void* memory, std::size_t size) noexcept { detail::RecycledFree(memory, size); }

  Collider* collider = nullptr;  // null once unregistered
  Ref<Collider> ref;
  Transform* transform = nullptr;
  uint64_t serial = 0;
  int slot = -1;      // in the world's store
  int listSlot = -1;  // in body->colliders or the world's statics
  BodyRec* body = nullptr;
  bool inStatics = false;
  bool pending = false;
  Part* part = nullptr;  // null while parked far away, skipped, or not yet attached
  int child = -1;
  uint64_t signature = 0;
  ShapeDesc desc;
  ShapeCache::Entry* shape = nullptr;
  Vector3 scale{1};
  btTransform offset = btTransform::getIdentity();  // in the body frame
  int layer = 0;
  bool trigger = false;
  bool warned = false;
};

// What a body checks every sync for each of its colliders, kept in one array so that the check
// for a crowd of thousands touches little more than each character's own transform.
struct ChildWatch {
  Transform* transform = nullptr;
  const Transform* parent = nullptr;  // at the last check
  uint64_t above = 0;                 // signature of the path from parent up to the body
  uint32_t version = 0;               // the transform's LocalVersion at the last check
  ColliderRec* rec = nullptr;
};

struct BodyRec {
  Rigidbody* rb = nullptr;  // null once unregistered
  Ref<Rigidbody> ref;
  Transform* transform = nullptr;
  int slot = -1;
  bool kinematic = false;
  bool parked = false;
  bool placed = false;  // pose taken from the transform at least once
  uint64_t signature = 0;
  btTransform pose = btTransform::getIdentity();
  btTransform previousPose = btTransform::getIdentity();
  Vector3 scale{1};
  Vector3 kinematicVelocity{0}, kinematicAngularVelocity{0};
  Part* main = nullptr;  // dynamic bodies: the simulated rigid body, once it has a collider
  std::vector<Part*> parts;
  std::vector<ColliderRec*> colliders;
  std::vector<ChildWatch> watches;  // parallel to colliders
  // Colliders under the body that were already in the world when it came: they move to it at
  // the next sync. Looked up when the body comes, before its level is filled.
  std::vector<Ref<Collider>> adoptees;

  // Settings last given to Bullet, so only changes cost anything.
  float mass = -1, drag = -1, angularDrag = -1, friction = -1, restitution = -1, rollingFriction = -1;
  float sleepThreshold = -1;
  int useGravity = -1, continuous = -1;
};

struct ContactPair {
  uint64_t lo = 0, hi = 0;   // serials, lo < hi
  ColliderRec* a = nullptr;  // serial lo
  ColliderRec* b = nullptr;
  Vector3 point{0};
  Vector3 normal{0};  // from b toward a
  bool trigger = false;
};

struct ContactEvent {
  ContactPair pair;
  bool enter = false;
};

inline Part* PartOf(const btCollisionObject* object) {
  return object ? static_cast<Part*>(object->getUserPointer()) : nullptr;
}

}  // namespace Engine::PhysicsDetail
