#pragma once
// PhysicsWorld: the Bullet world of one playing scene. Private to the engine; game code goes
// through engine/physics/physics.h.
//
//   Of / Find      — the world of a scene (Of creates it, registered as the scene's SceneSystem)
//   PhysicsStep    — sync, one Bullet step, write-back of dynamic bodies, contact events
//   Sync           — takes over registrations and transform changes (no kinematic moves)
//   Raycast / SphereCast — queries that name colliders, not Bullet objects
//
// How components map onto Bullet (see physics_records.h): every collider lives in a Part, one
// Bullet collision object. A dynamic body's solid colliders share one Part (its rigid body, a
// compound when there are several or they sit off the body's origin); a kinematic body's solid
// colliders get a Part each; trigger colliders on the objects of a body that share a layer are
// grouped into one compound Part per (body, layer), so a crowd costs one broadphase entry;
// colliders with no body above them are static Parts. Kinematic-flagged Parts follow their
// body's pose through a motion state, so Bullet derives the velocity of a kinematic move and
// pushes what lies on it.
//
// Changes are taken over at the next sync: a collider enabled, disabled or moved under another
// body; a transform whose local placement changed (on the path from a collider up to its body,
// or from a body or static collider up to the root). A collider's settings (size, centre,
// isTrigger) and its object's layer are read when it is attached: change them on a disabled
// collider, or disable and enable it again.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/scene.h"

class btBroadphaseInterface;
class btCollisionShape;
class btTransform;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;
struct btOverlapFilterCallback;

namespace Engine {

namespace PhysicsDetail {
struct BodyRec;
struct ColliderRec;
struct Part;
struct ContactPair;
struct ContactEvent;
struct QueryScratch;
enum class PartRole : uint8_t;
class ShapeCache;
Vector3 DefaultGravity();
void SetDefaultGravity(const Vector3& g);
}  // namespace PhysicsDetail

class PhysicsWorld final : public SceneSystem {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static PhysicsWorld* Of(Scene& scene);    // created on first use (playing scenes only)
  static PhysicsWorld* Find(Scene& scene);  // nullptr when the scene has none yet

  void PhysicsStep(Scene& scene, float step) override;
  void Sync();

  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);
  void Register(Collider& collider);
  void Unregister(Collider& collider);

  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
               uint32_t layerMask);
  int SphereCast(const Vector3& origin, float radius, const Vector3& direction, std::span<RaycastHit> hits,
                 float maxDistance, uint32_t layerMask);

  Vector3 Gravity() const;
  void SetGravity(const Vector3& g);
  bool AutoSyncTransforms() const { return autoSync_; }
  void SetAutoSyncTransforms(bool automatic) { autoSync_ = automatic; }
  bool QueriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

  // Crowd grouping of trigger colliders (on by default); off gives every trigger its own
  // broadphase entry, which benchmarks compare against. Applies to colliders attached later.
  void SetGroupTriggers(bool group) { groupTriggers_ = group; }

  // Bullet collision objects in the world: what the broadphase pays for.
  int CollisionObjectCount() const;

  // For Rigidbody's accessors.
  PhysicsDetail::BodyRec* Record(const Rigidbody& body) const;

 private:
  using BodyRec = PhysicsDetail::BodyRec;
  using ColliderRec = PhysicsDetail::ColliderRec;
  using Part = PhysicsDetail::Part;

  void SyncInternal(bool applyMoves);
  void FreeDead();
  void RefreshFilters();
  void RebuildBody(BodyRec& body);
  void SyncBodySettings(BodyRec& body, bool applyMoves);
  void ApplyBodySettings(BodyRec& body);
  void UpdateMass(BodyRec& body);
  void SyncBodyPose(BodyRec& body, bool applyMoves);
  void TakePose(BodyRec& body, bool kinematicMove);
  void Park(BodyRec& body);
  void Unpark(BodyRec& body);
  void TeleportParts(BodyRec& body);
  void SetPartPose(Part& part, const btTransform& pose);
  void AdoptColliders(BodyRec& body);
  void ProcessPending();
  void SyncChildren(BodyRec& body);
  bool UpdateChild(BodyRec& body, ColliderRec& rec);  // false: rec left the body's list
  void SyncStatics();
  bool UpdateStatic(ColliderRec& rec);  // false: rec left the statics
  void QueueAabb(Part& part);
  void FlushAabbs();

  void Queue(ColliderRec& rec);
  BodyRec* ResolveBody(const ColliderRec& rec) const;
  void Warn(ColliderRec& rec, const std::string& problem);
  void Attach(ColliderRec& rec);
  bool AcquireShape(ColliderRec& rec, const Vector3& scale);
  void PlaceInBody(BodyRec& body, ColliderRec& rec);
  void PlaceStatic(ColliderRec& rec);
  void AddToMain(BodyRec& body, ColliderRec& rec);
  void MakeCompound(Part& part);
  void Detach(ColliderRec& rec, bool purgeContacts);

  Part& NewPart(BodyRec* body, PhysicsDetail::PartRole role, int layer, bool trigger);
  void CreateObject(Part& part, btCollisionShape* shape, const btTransform& pose);
  void ComputeMasks(Part& part);
  void PlaceInWorld(Part& part);
  void RemoveFromWorld(Part& part);
  void DestroyPart(Part& part);
  void AddChild(Part& part, ColliderRec& rec, const btTransform& offset);
  void AddGroupedChild(Part& part, ColliderRec& rec, const btTransform& offset);
  void RemoveChild(Part& part, ColliderRec& rec);
  void SetChildOffset(Part& part, ColliderRec& rec, const btTransform& offset);
  void PurgeContacts(const ColliderRec& rec);

  void WriteBack(float step);
  void CollectContacts();
  void DeliverContacts();
  void Deliver(const PhysicsDetail::ContactEvent& event);
  void DeliverSide(PhysicsDetail::ColliderRec& self, PhysicsDetail::ColliderRec& other,
                   const PhysicsDetail::ContactEvent& event, bool first);

  Scene& scene_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<PhysicsDetail::ShapeCache> shapes_;
  std::unique_ptr<PhysicsDetail::QueryScratch> scratch_;

  std::vector<std::unique_ptr<BodyRec>> bodies_;
  std::vector<std::unique_ptr<ColliderRec>> colliders_;
  std::vector<std::unique_ptr<Part>> parts_;
  std::vector<ColliderRec*> statics_;
  std::vector<ColliderRec*> pending_;
  std::vector<ColliderRec*> pendingBatch_;
  // Groups whose new children wait for their leaves until the batch being attached is done.
  std::vector<Part*> heldParts_;
  bool holding_ = false;
  std::vector<ColliderRec*> deadColliders_;
  std::vector<BodyRec*> deadBodies_;
  std::vector<BodyRec*> adopting_;
  std::vector<Part*> aabbDirty_;
  std::vector<Collider*> scratchColliders_;

  std::vector<PhysicsDetail::ContactPair> previous_;
  std::vector<PhysicsDetail::ContactPair> current_;
  std::vector<PhysicsDetail::ContactEvent> events_;

  uint64_t nextSerial_ = 1;
  uint32_t layerVersion_ = 0;
  bool autoSync_ = true;
  bool queriesHitTriggers_ = true;
  bool groupTriggers_ = true;
  bool delivering_ = false;
};

}  // namespace Engine
