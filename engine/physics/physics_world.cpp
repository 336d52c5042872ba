// The world's bookkeeping: registration, sync of transforms into Bullet, and the step.
// Contacts live in physics_contacts.cpp, queries in physics_queries.cpp.

#include "engine/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <LinearMath/btTransformUtil.h>

#include "engine/assert.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/physics_records.h"
#include "engine/transform.h"

namespace Engine {

using namespace PhysicsDetail;

namespace {

// Ties a world to its scene's statics. The pointer stays null until PhysicsWorld::Of makes the
// world.
struct WorldSlot {
  std::unique_ptr<PhysicsWorld> world;
};

// Which Parts may ever touch: never two colliders of one body (its pieces overlap by design and
// move as one: a crowd stands in its level's floor), nor static and kinematic solids (neither
// can give way); a trigger needs a body on one side, or it could never start or stop touching.
bool MayPair(const Part& a, const Part& b) {
  // Static Parts have no body, hence the a.body test: two nulls would otherwise count as one
  // shared body.
  if (a.body && a.body == b.body) return false;
  if (a.role == PartRole::Dynamic || b.role == PartRole::Dynamic) return true;
  // Reached when neither side is a dynamic solid: a static trigger pairs with a kinematic wall,
  // but not with a static floor.
  if (a.trigger || b.trigger) return a.body || b.body;
  return false;
}

// Bullet asks this before it stores an overlapping pair, so a refused pair costs no contact work.
// An installed callback replaces Bullet's own group and mask test, which is why that test is
// repeated here. An object without a Part passes on layers alone.
struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    const Part* a = PartOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const Part* b = PartOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    return !a || !b || MayPair(*a, *b);
  }
};

// A dynamic body's compound may mix layers; its children are filtered one by one. Our shapes
// carry layer + 1 as their user index; anything else (-1) is let through.
bool ChildLayersCollide(const btCollisionShape* s0, const btCollisionShape* s1) {
  // Undoes the + 1 of ShapeCache::Acquire; an untagged shape ends at -2. A Part's mask is the
  // union of its children's, so without this test a child could touch a layer that only its
  // sibling accepts.
  const int a = s0->getUserIndex() - 1, b = s1->getUserIndex() - 1;
  if (a < 0 || b < 0) return true;
  return (PhysicsLayers::CollisionMask(a) & (1u << b)) != 0;
}

// Materials combine by their average, so each surface is tuned on its own: with Bullet's product a
// frictionless side would make every pair it is part of frictionless.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  // Friction 0 against 0.6 gives 0.3, where a product would give 0.
  return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

// ComputeMasks shifts by the layer, so it must stay in range; anything outside falls back to layer
// 0.
int ClampLayer(int layer) {
  return layer >= 0 && layer < PhysicsLayers::kCount ? layer : 0;
}

// q and -q are the same rotation, so w may be near 1 or -1. The squared length allows about a
// millionth of a unit. A lone collider within these limits serves directly as the body's shape,
// without a compound.
bool IsIdentity(const btTransform& t) {
  const btQuaternion q = t.getRotation();
  return t.getOrigin().length2() < 1e-12f && std::fabs(std::fabs(q.w()) - 1) < 1e-6f;
}

// Drag is the rate at which speed decays (speed × e^(−drag·t)); Bullet wants the fraction of
// speed lost per second.
btScalar Damping(float drag) {
  // Drag 0 gives 0 and drag 1 gives 1 - 1/e, about 0.632. Negative drag counts as 0, so the result
  // stays within the 0 to 1 that Bullet expects.
  return btScalar(1) - std::exp(-std::max(0.0f, drag));
}

}  // namespace

// ---- lifetime ------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene) {
  // The dynamics world keeps bare pointers to the parts made before it, and its pair cache one to
  // filter_. All of them must outlive world_, which the destructor therefore resets by hand.
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                     config_.get());
  filter_ = std::make_unique<PairFilter>();
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  world_->setGravity(ToBt(DefaultGravity()));
  shapes_ = std::make_unique<ShapeCache>();
  scratch_ = std::make_unique<QueryScratch>();
  // Process-wide hooks of Bullet; every world sets the same ones.
  gCompoundChildShapePairCallback = &ChildLayersCollide;
  gCompoundCompoundChildShapePairCallback = &ChildLayersCollide;
  gCalculateCombinedFrictionCallback = &AverageFriction;
  gCalculateCombinedRestitutionCallback = &AverageRestitution;
  // Noted so that a sync refreshes the filters only when the layer table has changed since.
  layerVersion_ = PhysicsLayers::Version();
  scene_.AddSystem(this);
}

PhysicsWorld::~PhysicsWorld() {
  scene_.RemoveSystem(this);
  // A living component must not keep a handle to a record that is about to go. ref is asked first,
  // because the component itself may be gone already.
  for (auto& c : colliders_)
    if (c->ref.Get()) c->collider->handle_ = nullptr;
  for (auto& b : bodies_)
    if (b->ref.Get()) b->rb->handle_ = nullptr;
  // Objects leave while the world still exists. Then the world goes, then the Parts that own the
  // objects, and last the shape cache, since the objects point at shapes it owns.
  for (auto& p : parts_)
    if (p->inWorld) world_->removeRigidBody(p->object.get());
  world_.reset();
  parts_.clear();
  colliders_.clear();
  bodies_.clear();
  shapes_.reset();
}

// Makes the world on first demand, and only while the scene is playing, so callers have to expect
// null. Find returns what exists and makes nothing.
PhysicsWorld* PhysicsWorld::Of(Scene& scene) {
  auto& slot = scene.Statics<WorldSlot>();
  if (!slot.world && scene.IsPlaying()) slot.world = std::make_unique<PhysicsWorld>(scene);
  return slot.world.get();
}

PhysicsWorld* PhysicsWorld::Find(Scene& scene) {
  return scene.Statics<WorldSlot>().world.get();
}

int PhysicsWorld::CollisionObjectCount() const {
  return world_->getNumCollisionObjects();
}

// Register sets handle_ and Unregister clears it, so a body that is not registered gives null.
BodyRec* PhysicsWorld::Record(const Rigidbody& body) const {
  return static_cast<BodyRec*>(body.handle_);
}

Vector3 PhysicsWorld::Gravity() const {
  return ToGlm(world_->getGravity());
}

// Bodies with useGravity off are skipped, because setting gravity on the object directly would
// override their choice. A body without a main Part yet takes the new value when it enters the
// world.
void PhysicsWorld::SetGravity(const Vector3& g) {
  world_->setGravity(ToBt(g));
  // Bullet only tells awake bodies; sleeping ones must learn it too.
  for (auto& b : bodies_) {
    if (!b->main || !b->rb || !b->rb->useGravity) continue;
    b->main->object->setGravity(ToBt(g));
    b->main->object->activate(true);
  }
}

// ---- registration --------------------------------------------------------------------------

void PhysicsWorld::Register(Rigidbody& rb) {
  // Creates the record only; a Bullet object appears once a collider is attached. The handle is
  // set here, so a second call returns without making another record.
  TC_ASSERT(!rb.handle_, "a body is registered once per enabling");
  if (rb.handle_) return;
  auto rec = std::make_unique<BodyRec>();
  rec->rb = &rb;
  rec->ref = &rb;
  rec->transform = &rb.Transform();
  rec->kinematic = rb.isKinematic;
  rec->slot = static_cast<int>(bodies_.size());
  rb.handle_ = rec.get();
  // Only colliders placed already need moving to the body; any enabled later is placed where
  // it stands then. Asked now, the walk stops at what the body holds as it comes: at the sync,
  // a level's body would walk the whole crowd laid out on it since.
  scratchColliders_.clear();
  rb.GetComponentsInChildren(scratchColliders_);
  // A pending collider is left out, since Attach looks for its body later, when this record is
  // already in bodies_.
  for (Collider* c : scratchColliders_)
    if (const auto* placed = static_cast<const ColliderRec*>(c->handle_); placed && !placed->pending)
      rec->adoptees.emplace_back(c);
  scratchColliders_.clear();
  if (!rec->adoptees.empty()) adopting_.push_back(rec.get());
  bodies_.push_back(std::move(rec));
}

// Marks the record dead and leaves its Parts to FreeDead. The velocity is copied out first, so a
// body enabled again starts with the speed it had: AddToMain reads these two fields back.
void PhysicsWorld::Unregister(Rigidbody& rb) {
  auto* rec = static_cast<BodyRec*>(rb.handle_);
  if (!rec) return;
  if (rec->main) {
    rb.velocity_ = ToGlm(rec->main->object->getLinearVelocity());
    rb.angularVelocity_ = ToGlm(rec->main->object->getAngularVelocity());
  }
  rb.handle_ = nullptr;
  rec->rb = nullptr;
  rec->ref = nullptr;
  deadBodies_.push_back(rec);
}

void PhysicsWorld::Register(Collider& collider) {
  TC_ASSERT(!collider.handle_, "a collider is registered once per enabling");
  if (collider.handle_) return;
  auto rec = std::make_unique<ColliderRec>();
  rec->collider = &collider;
  rec->ref = &collider;
  rec->transform = &collider.Transform();
  rec->serial = nextSerial_++;
  rec->slot = static_cast<int>(colliders_.size());
  collider.handle_ = rec.get();
  ColliderRec& r = *rec;
  colliders_.push_back(std::move(rec));
  // Attach reads the transform, layer and settings at the next sync, so changes made until then
  // still count.
  Queue(r);
  // A crowd of colliders touches in a handful of pairs at once (three in a 10,000-character
  // run): room for one pair in eight colliders lets the contact lists grow while a level is
  // laid out, not in the frame where a crowd first piles up.
  const std::size_t room = std::max<std::size_t>(64, colliders_.size() / 8);
  // Reserving twice the room spaces out the growth: the first collider asks for room for 64 and
  // reserves 128, which lasts until 1,032 colliders ask for 129.
  if (current_.capacity() < room) {
    current_.reserve(2 * room);
    previous_.reserve(2 * room);
    events_.reserve(4 * room);
  }
}

void PhysicsWorld::Unregister(Collider& collider) {
  auto* rec = static_cast<ColliderRec*>(collider.handle_);
  if (!rec) return;
  collider.handle_ = nullptr;
  rec->collider = nullptr;
  rec->ref = nullptr;
  // Its transform may be freed before the next sync: the body must stop looking at it.
  if (rec->body) {
    TC_ASSERT(static_cast<std::size_t>(rec->listSlot) < rec->body->watches.size(),
              "an attached collider has a watch at its list slot");
    rec->body->watches[static_cast<std::size_t>(rec->listSlot)].transform = nullptr;
  }
  // The record outlives its component: Parts, body lists and contact pairs may still point to it.
  // FreeDead unlinks it from them and then frees it.
  deadColliders_.push_back(rec);
}

// The flag keeps a record from being queued twice. ProcessPending clears it just before attaching,
// so the record can be queued again from then on.
void PhysicsWorld::Queue(ColliderRec& rec) {
  if (rec.pending) return;
  rec.pending = true;
  pending_.push_back(&rec);
}

// ---- sync ----------------------------------------------------------------------------------

void PhysicsWorld::Sync() {
  // Brings Bullet up to date without stepping. Forces and requested moves stay with their bodies
  // until the next PhysicsStep.
  SyncInternal(false);
}

// Bodies settle first, then their colliders. Settings come before poses because the kinematic flag
// decides whether a move carries velocity, and poses come before attachments because new Parts are
// built from the body's pose and scale.
void PhysicsWorld::SyncInternal(bool applyMoves) {
  // While contacts are being delivered the dead records stay allocated, and a later sync frees
  // them.
  if (!delivering_) FreeDead();
  if (layerVersion_ != PhysicsLayers::Version()) RefreshFilters();
  for (std::size_t i = 0; i < bodies_.size(); ++i)
    if (bodies_[i]->rb) SyncBodySettings(*bodies_[i], applyMoves);
  for (std::size_t i = 0; i < bodies_.size(); ++i)
    if (bodies_[i]->rb) SyncBodyPose(*bodies_[i], applyMoves);
  for (std::size_t i = 0; i < adopting_.size(); ++i)
    if (adopting_[i]->rb) AdoptColliders(*adopting_[i]);
  adopting_.clear();
  // Attaches what is new, adopted or rebuilt. The child and static checks below may detach
  // colliders and queue them again, and the second call picks those up within the same sync.
  ProcessPending();
  for (std::size_t i = 0; i < bodies_.size(); ++i)
    if (bodies_[i]->rb && !bodies_[i]->colliders.empty()) SyncChildren(*bodies_[i]);
  SyncStatics();
  ProcessPending();
  FlushAabbs();
}

// Bodies go before colliders: RebuildBody unlinks the colliders of a dead body and queues the
// living ones, so Detach below finds no pointer to a freed body.
void PhysicsWorld::FreeDead() {
  for (BodyRec* body : deadBodies_) {
    std::erase(adopting_, body);
    RebuildBody(*body);
    const auto slot = static_cast<std::size_t>(body->slot);
    TC_ASSERT(slot < bodies_.size() && bodies_[slot].get() == body, "a body's slot holds its record");
    if (slot + 1 != bodies_.size()) {
      // This assignment frees the dead record. The record moved into its place must learn its new
      // slot, or its own removal would hit the wrong one.
      bodies_[slot] = std::move(bodies_.back());
      bodies_[slot]->slot = static_cast<int>(slot);
    }
    bodies_.pop_back();
  }
  deadBodies_.clear();
  bool pendingDead = false;
  for (ColliderRec* rec : deadColliders_) {
    Detach(*rec, true);
    pendingDead = pendingDead || rec->pending;
    rec->pending = false;
    rec->collider = nullptr;
  }
  // One pass over the list for all the dead together, instead of a search for each.
  if (pendingDead) std::erase_if(pending_, [](const ColliderRec* r) { return r->collider == nullptr; });
  // Freed in a loop of its own: Detach moves the last list entry into a gap and writes that
  // entry's listSlot, and the entry may itself be a dead record.
  for (ColliderRec* rec : deadColliders_) {
    const auto slot = static_cast<std::size_t>(rec->slot);
    TC_ASSERT(slot < colliders_.size() && colliders_[slot].get() == rec,
              "a collider's slot holds its record");
    if (slot + 1 != colliders_.size()) {
      colliders_[slot] = std::move(colliders_.back());
      colliders_[slot]->slot = static_cast<int>(slot);
    }
    colliders_.pop_back();
  }
  deadColliders_.clear();
}

// Bullet takes group and mask when an object is added, so each Part leaves, gets new masks and
// comes back. Parts that were out of the world stay out.
void PhysicsWorld::RefreshFilters() {
  layerVersion_ = PhysicsLayers::Version();
  for (auto& p : parts_) {
    const bool was = p->inWorld;
    RemoveFromWorld(*p);
    ComputeMasks(*p);
    if (was) PlaceInWorld(*p);
  }
}

// Every collider of the body goes back to the pending list and every Part is dropped: the body
// died, switched between kinematic and dynamic, or changed scale.
void PhysicsWorld::RebuildBody(BodyRec& body) {
  // The records drop their Part here, so DestroyPart has nothing to reset in them. Dead colliders
  // are unlinked but not queued. New Parts appear at the next ProcessPending.
  for (ColliderRec* rec : body.colliders) {
    rec->part = nullptr;
    rec->child = -1;
    rec->body = nullptr;
    rec->listSlot = -1;
    if (rec->shape) shapes_->Release(rec->shape);
    rec->shape = nullptr;
    if (rec->collider) Queue(*rec);
  }
  body.colliders.clear();
  body.watches.clear();
  while (!body.parts.empty()) DestroyPart(*body.parts.back());
}

void PhysicsWorld::SyncBodySettings(BodyRec& body, bool applyMoves) {
  Rigidbody& rb = *body.rb;
  if (rb.isKinematic != body.kinematic) {
    // A body let go keeps the speed its kinematic moves gave it; a body taken over stops.
    const bool toDynamic = !rb.isKinematic;
    // Must come before the velocities are set: destroying a main Part writes its last speed into
    // rb, and the lines below have to overwrite that.
    RebuildBody(body);
    body.kinematic = rb.isKinematic;
    rb.velocity_ = toDynamic ? body.kinematicVelocity : Vector3(0);
    rb.angularVelocity_ = toDynamic ? body.kinematicAngularVelocity : Vector3(0);
  }
  ApplyBodySettings(body);
  if (applyMoves) {
    if (body.main && !body.kinematic && body.main->inWorld && rb.force_ != Vector3(0)) {
      body.main->object->applyCentralForce(ToBt(rb.force_));
      body.main->object->activate(true);
    }
    // Cleared whether it was applied or not, so a force acts for one step at most and does not
    // pile up while the body is parked or kinematic.
    rb.force_ = Vector3(0);
  }
}

// Compares each setting with the value last given to Bullet and passes on the differences.
// AddToMain puts -1 into the remembered values to force a fresh pass. Surface settings go to all
// Parts, the rest to the main one of a dynamic body.
void PhysicsWorld::ApplyBodySettings(BodyRec& body) {
  Rigidbody& rb = *body.rb;
  if (rb.friction != body.friction || rb.restitution != body.restitution ||
      rb.rollingFriction != body.rollingFriction) {
    body.friction = rb.friction;
    body.restitution = rb.restitution;
    body.rollingFriction = rb.rollingFriction;
    for (Part* p : body.parts) {
      p->object->setFriction(rb.friction);
      p->object->setRestitution(rb.restitution);
      p->object->setRollingFriction(rb.rollingFriction);
    }
  }
  if (!body.main || body.kinematic) return;
  btRigidBody& o = *body.main->object;
  if (rb.mass != body.mass) {
    body.mass = rb.mass;
    UpdateMass(body);
  }
  if (rb.drag != body.drag || rb.angularDrag != body.angularDrag) {
    body.drag = rb.drag;
    body.angularDrag = rb.angularDrag;
    o.setDamping(Damping(rb.drag), Damping(rb.angularDrag));
  }
  if (static_cast<int>(rb.useGravity) != body.useGravity) {
    body.useGravity = rb.useGravity;
    if (rb.useGravity) {
      // Adding a body to the world gives it the world's gravity unless this flag is set. Zero
      // gravity alone would be lost the next time the Part leaves and returns.
      o.setFlags(o.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      o.setGravity(world_->getGravity());
    } else {
      o.setFlags(o.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      o.setGravity(btVector3(0, 0, 0));
    }
    // A sleeping body would not notice the change and would keep hanging or resting where it is.
    o.activate(true);
  }
  if (rb.SleepThreshold() != body.sleepThreshold) {
    body.sleepThreshold = rb.SleepThreshold();
    if (body.sleepThreshold <= 0) {
      o.setActivationState(DISABLE_DEACTIVATION);
    } else {
      // Bullet's setActivationState does not leave DISABLE_DEACTIVATION, so a body that may sleep
      // again has to be forced out of it.
      if (o.getActivationState() == DISABLE_DEACTIVATION) o.forceActivationState(ACTIVE_TAG);
      // Our threshold is kinetic energy per unit of mass; Bullet compares speeds.
      const btScalar speed = std::sqrt(2 * body.sleepThreshold);
      // Energy per mass is v²/2, so a threshold of 0.005 gives sqrt(0.01) = 0.1 for linear and
      // angular speed alike.
      o.setSleepingThresholds(speed, speed);
    }
  }
  const int continuous = rb.collisionDetection == CollisionDetectionMode::Continuous;
  if (continuous != body.continuous) {
    body.continuous = continuous;
    // Bullet sweeps a sphere when a step moves the body further than the threshold. An inner
    // radius of 0.5 gives a threshold of 0.25 and a sphere of 0.45, which still fits inside; 0
    // turns the sweep off.
    const float r = continuous ? InnerRadius(*o.getCollisionShape()) : 0;
    o.setCcdMotionThreshold(r * 0.5f);
    o.setCcdSweptSphereRadius(r * 0.9f);
  }
}

void PhysicsWorld::UpdateMass(BodyRec& body) {
  Part& main = *body.main;
  // Bullet treats mass 0 as static, so the mass is held above 0. A body whose component is gone
  // counts as mass 1.
  const float mass = std::max(body.rb ? body.rb->mass : 1.0f, 1e-4f);
  btVector3 inertia(0, 0, 0);
  // A compound works out its inertia as if its bounds were a solid box. With a single child the
  // child's own formula is used, so a sphere keeps the inertia of a sphere.
  if (main.compound && main.compound->getNumChildShapes() == 1)
    main.compound->getChildShape(0)->calculateLocalInertia(mass, inertia);
  else
    main.object->getCollisionShape()->calculateLocalInertia(mass, inertia);
  main.object->setMassProps(mass, inertia);
  main.object->updateInertiaTensor();
}

// A changed signature means that the transform or one above it was changed from outside, which
// counts as a teleport. Requested moves are handled after that and win over it.
void PhysicsWorld::SyncBodyPose(BodyRec& body, bool applyMoves) {
  Rigidbody& rb = *body.rb;
  Transform& t = *body.transform;
  const uint64_t signature = PathSignature(&t, nullptr);
  if (!body.placed || signature != body.signature) {
    body.signature = signature;
    TakePose(body, false);
  }
  if (applyMoves && (rb.hasMovePosition_ || rb.hasMoveRotation_)) {
    if (rb.hasMovePosition_) t.SetPosition(rb.movePosition_);
    if (rb.hasMoveRotation_) t.SetRotation(rb.moveRotation_);
    rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
    // Taken again after our own write; otherwise the next sync would mistake it for an outside
    // change and teleport the body.
    body.signature = PathSignature(&t, nullptr);
    // Only a kinematic body that already has a pose in the world moves with velocity. A dynamic
    // one is teleported.
    TakePose(body, body.kinematic && body.placed && !body.parked);
  }
}

// Reads the body's pose from its transform. A kinematic move leaves the Parts where they are:
// Bullet reads the new pose through the motion states and turns the difference into velocity.
// Anything else is a teleport.
void PhysicsWorld::TakePose(BodyRec& body, bool kinematicMove) {
  btTransform pose;
  Vector3 scale;
  // A matrix that cannot be split into pose and scale takes the body out of the world until its
  // transform changes to one that can.
  if (!Decompose(body.transform->LocalToWorldMatrix(), MirrorOf(*body.transform, nullptr), pose, scale)) {
    Park(body);
    return;
  }
  if (!SameScale(scale, body.scale)) {
    body.scale = scale;
    // Scale is baked into shapes and child offsets, so a new scale needs new Parts. During a
    // kinematic move previousPose is kept, and CreateObject starts the new Parts from it, so the
    // speed survives the rebuild.
    if (!body.colliders.empty()) RebuildBody(body);
  }
  body.pose = pose;
  body.placed = true;
  // previousPose stays behind on purpose: WriteBack derives the body's velocity from the gap
  // between it and pose.
  if (kinematicMove) return;
  body.previousPose = pose;
  if (body.parked)
    Unpark(body);
  else
    TeleportParts(body);
}

// Keeps the Parts and the attachments and only takes the objects out of Bullet, so coming back
// needs no new shapes. Last step's contact pairs are dropped along with them.
void PhysicsWorld::Park(BodyRec& body) {
  if (body.parked) return;
  body.parked = true;
  for (Part* p : body.parts) RemoveFromWorld(*p);
  for (ColliderRec* rec : body.colliders) PurgeContacts(*rec);
}

void PhysicsWorld::Unpark(BodyRec& body) {
  // Cleared first, because PlaceInWorld refuses the Parts of a parked body.
  body.parked = false;
  for (Part* p : body.parts) PlaceInWorld(*p);
  TeleportParts(body);
}

void PhysicsWorld::TeleportParts(BodyRec& body) {
  for (Part* p : body.parts) SetPartPose(*p, body.pose * p->offset);
}

// Bullet derives a kinematic object's velocity from the gap between its interpolation pose and its
// new pose. A follower therefore starts from the body's previous pose: after a teleport the two
// are equal and the velocity is 0, and a change of offset alone adds none.
void PhysicsWorld::SetPartPose(Part& part, const btTransform& pose) {
  btRigidBody& o = *part.object;
  o.setWorldTransform(pose);
  if (part.role == PartRole::Follower && part.body)
    o.setInterpolationWorldTransform(part.body->previousPose * part.offset);
  else
    o.setInterpolationWorldTransform(pose);
  if (part.role == PartRole::Dynamic) o.activate(true);
  QueueAabb(part);
}

// Moves colliders placed before the body was enabled. Detaching is enough, because Attach finds
// the nearest body afresh; contacts are kept, since the collider itself lives on.
void PhysicsWorld::AdoptColliders(BodyRec& body) {
  for (const Ref<Collider>& ref : body.adoptees) {
    Collider* c = ref.Get();
    auto* rec = c ? static_cast<ColliderRec*>(c->handle_) : nullptr;
    // Pending ones are on their way already, and those attached to this body need nothing.
    if (!rec || rec->pending || rec->body == &body) continue;
    Detach(*rec, false);
    Queue(*rec);
  }
  body.adoptees.clear();
}

void PhysicsWorld::ProcessPending() {
  while (!pending_.empty()) {
    // Swapped out so that a record queued during the batch lands in a list that is not being
    // walked; the outer loop then takes it up.
    pendingBatch_.swap(pending_);
    holding_ = true;
    for (ColliderRec* rec : pendingBatch_) {
      rec->pending = false;
      if (rec->collider) Attach(*rec);
    }
    holding_ = false;
    // Has to run before anything reads the new children. Until here they have no leaf in the child
    // tree.
    for (Part* part : heldParts_) part->compound->InsertHeld();
    heldParts_.clear();
    pendingBatch_.clear();
  }
}

// Touches, per collider, its watch entry and its transform's version only: a collider whose own
// version is unchanged still has the parent it had, so the path above it comes from the watch,
// hashed once for all the characters sharing that parent.
void PhysicsWorld::SyncChildren(BodyRec& body) {
  const Transform* lastParent = nullptr;
  uint64_t lastAbove = 0;
  for (std::size_t i = 0; i < body.watches.size();) {
    ChildWatch& w = body.watches[i];
    Transform* t = w.transform;
    if (!t || t == body.transform) {  // unregistered, or on the body's own object
      ++i;
      continue;
    }
    const uint32_t version = t->LocalVersion();
    if (version == w.version) {
      // Neighbours in the list often share a parent, so the last hash is reused until the parent
      // changes.
      if (w.parent != lastParent || !lastParent) {
        lastParent = w.parent;
        lastAbove = PathSignature(lastParent, body.transform);
      }
      if (lastAbove == w.above) {
        ++i;
        continue;
      }
    }
    // Written before UpdateChild, which may remove this watch and put another into its slot; w
    // would then describe that other collider.
    w.version = version;
    w.parent = t->Parent();
    w.above = PathSignature(w.parent, body.transform);
    if (UpdateChild(body, *w.rec)) ++i;  // otherwise it left the list and slot i holds another
  }
}

// Returns false when the record left the body's list, so the caller looks at the same index again.
// The record is then pending and is attached within this sync.
bool PhysicsWorld::UpdateChild(BodyRec& body, ColliderRec& rec) {
  Matrix4 chain;
  if (!ChainMatrix(*rec.transform, body.transform, chain) || ResolveBody(rec) != &body) {
    Detach(rec, false);
    Queue(rec);
    return false;
  }
  // body.pose carries no scale, so the body's scale goes into the child's offset: at body scale 2,
  // a child at local x = 1 sits 2 from the body's origin.
  const Matrix4 rel =
      glm::scale(Matrix4(1.0f), body.scale) * chain * glm::translate(Matrix4(1.0f), rec.desc.center);
  btTransform offset;
  Vector3 scale;
  if (!Decompose(rel, SignsOf(body.scale) * MirrorOf(*rec.transform, body.transform), offset, scale)) {
    // Parked far from its body: out of Bullet until it comes back, like a disabled collider.
    if (rec.part) RemoveChild(*rec.part, rec);
    if (rec.shape) shapes_->Release(rec.shape);
    rec.shape = nullptr;
    PurgeContacts(rec);
    return true;
  }
  // Also the way back from being parked: the record stayed in the list without a Part, and being
  // attached again gives it one.
  if (!rec.part || !SameScale(scale, rec.scale)) {
    Detach(rec, false);
    Queue(rec);
    return false;
  }
  rec.offset = offset;
  SetChildOffset(*rec.part, rec, offset);
  return true;
}

void PhysicsWorld::SyncStatics() {
  for (std::size_t i = 0; i < statics_.size();) {
    ColliderRec& rec = *statics_[i];
    if (rec.collider) {
      const uint64_t signature = PathSignature(rec.transform, nullptr);
      if (signature != rec.signature) {
        rec.signature = signature;
        // On false the last static was moved into slot i and still has to be looked at, so i
        // stays. A parked static returns true and keeps its place.
        if (!UpdateStatic(rec)) continue;
      }
    }
    ++i;
  }
}

bool PhysicsWorld::UpdateStatic(ColliderRec& rec) {
  if (ResolveBody(rec)) {  // moved under a body
    Detach(rec, false);
    Queue(rec);
    return false;
  }
  btTransform pose;
  Vector3 scale;
  const Matrix4 m = rec.transform->LocalToWorldMatrix() * glm::translate(Matrix4(1.0f), rec.desc.center);
  if (!Decompose(m, MirrorOf(*rec.transform, nullptr), pose, scale)) {
    if (rec.part) DestroyPart(*rec.part);
    if (rec.shape) shapes_->Release(rec.shape);
    rec.shape = nullptr;
    PurgeContacts(rec);
    return true;
  }
  // A new scale means another shape, and no Part means the collider was left out until now; both
  // go through Attach again.
  if (!rec.part || !SameScale(scale, rec.scale)) {
    Detach(rec, false);
    Queue(rec);
    return false;
  }
  SetPartPose(*rec.part, pose);
  return true;
}

// Several moves of one Part within a sync end in a single broadphase update. DestroyPart takes a
// queued Part off the list again, so no freed Part is left there.
void PhysicsWorld::QueueAabb(Part& part) {
  if (part.queuedAabb) return;
  part.queuedAabb = true;
  aabbDirty_.push_back(&part);
}

void PhysicsWorld::FlushAabbs() {
  for (Part* p : aabbDirty_) {
    p->queuedAabb = false;
    if (p->inWorld) world_->updateSingleAabb(p->object.get());
  }
  aabbDirty_.clear();
}

// ---- attaching colliders -------------------------------------------------------------------

BodyRec* PhysicsWorld::ResolveBody(const ColliderRec& rec) const {
  // The nearest registered body at or above the collider wins; dead ones are passed over. Each
  // level walks all bodies, so the sync asks this when something changed rather than for each
  // unchanged child.
  for (const Transform* t = rec.transform; t; t = t->Parent())
    for (const auto& b : bodies_)
      if (b->rb && b->transform == t) return b.get();
  return nullptr;
}

void PhysicsWorld::Warn(ColliderRec& rec, const std::string& problem) {
  // Once per record, since a collider that fails may be attached again many times. Enabling it
  // anew makes a new record, which may warn again.
  if (rec.warned || !rec.collider) return;
  rec.warned = true;
  Log::Warning("Collider on " + rec.collider->Name() + " is left out of physics: " + problem, rec.collider);
}

void PhysicsWorld::Attach(ColliderRec& rec) {
  Collider& c = *rec.collider;
  BodyRec* body = ResolveBody(rec);
  const int layer = c.GameObject().Layer();
  rec.layer = ClampLayer(layer);
  if (layer != rec.layer) Warn(rec, "its layer " + std::to_string(layer) + " is not between 0 and 31");
  rec.trigger = c.isTrigger;
  const bool known = Describe(c, rec.desc);
  // Listed before it is known whether a Part can be made, so that even a collider left out for now
  // is checked by later syncs and can be detached the normal way.
  if (body) {
    rec.body = body;
    rec.listSlot = static_cast<int>(body->colliders.size());
    body->colliders.push_back(&rec);
    const Transform* parent = rec.transform->Parent();
    // Pushed together with colliders, so that one listSlot serves both lists. It records the
    // present state, so the next SyncChildren sees no change.
    body->watches.push_back(
        {rec.transform, parent, PathSignature(parent, body->transform), rec.transform->LocalVersion(), &rec});
  } else {
    rec.inStatics = true;
    rec.listSlot = static_cast<int>(statics_.size());
    statics_.push_back(&rec);
    rec.signature = PathSignature(rec.transform, nullptr);
  }
  if (!known) return Warn(rec, "its class is not a collider shape the world knows");
  if (body)
    PlaceInBody(*body, rec);
  else
    PlaceStatic(rec);
}

bool PhysicsWorld::AcquireShape(ColliderRec& rec, const Vector3& scale) {
  std::string problem;
  rec.shape = shapes_->Acquire(rec.desc, scale, rec.layer, problem);
  if (!rec.shape) {
    Warn(rec, problem);
    return false;
  }
  // Noted only on success: the SameScale tests compare later poses with the scale the shape was
  // built for.
  rec.scale = scale;
  return true;
}

// Three outcomes: a solid on a dynamic body joins the main Part, a convex trigger joins the group
// of its layer when grouping is on, and the rest get a following Part of their own.
void PhysicsWorld::PlaceInBody(BodyRec& body, ColliderRec& rec) {
  Matrix4 chain;
  if (!ChainMatrix(*rec.transform, body.transform, chain)) return;
  const Matrix4 rel =
      glm::scale(Matrix4(1.0f), body.scale) * chain * glm::translate(Matrix4(1.0f), rec.desc.center);
  btTransform offset;
  Vector3 scale;
  if (!Decompose(rel, SignsOf(body.scale) * MirrorOf(*rec.transform, body.transform), offset, scale))
    return;  // far away for now; SyncChildren brings it back
  const bool convex = rec.desc.kind != ShapeKind::Mesh;
  // Bullet's triangle mesh shapes have no inertia and cannot be simulated as moving solids. As
  // triggers or on kinematic bodies they only follow.
  if (!body.kinematic && !rec.trigger && !convex) {
    return Warn(rec, "a MeshCollider cannot move with a dynamic Rigidbody (make the body kinematic)");
  }
  if (!AcquireShape(rec, scale)) return;
  rec.offset = offset;
  btCollisionShape* shape = ShapeCache::ShapeOf(rec.shape);

  if (!body.kinematic && !rec.trigger) return AddToMain(body, rec);

  if (rec.trigger && convex && groupTriggers_) {
    Part* group = nullptr;
    for (Part* p : body.parts)
      if (p->grouped && p->layer == rec.layer) group = p;
    if (group) return AddGroupedChild(*group, rec, offset);
    Part& g = NewPart(&body, PartRole::Follower, rec.layer, true);
    g.grouped = true;
    g.compound = std::make_unique<CrowdCompound>(64);
    // A group sits at the body's own pose and its children carry the offsets, so the Part's offset
    // is left alone.
    CreateObject(g, g.compound.get(), body.pose);
    AddGroupedChild(g, rec, offset);
    ComputeMasks(g);
    PlaceInWorld(g);
    return;
  }
  Part& p = NewPart(&body, PartRole::Follower, rec.layer, rec.trigger);
  // Set before CreateObject, whose motion state reads it while the Bullet object is being built.
  p.offset = offset;
  p.children.push_back(&rec);
  rec.part = &p;
  rec.child = 0;
  CreateObject(p, shape, body.pose * offset);
  ComputeMasks(p);
  PlaceInWorld(p);
}

void PhysicsWorld::PlaceStatic(ColliderRec& rec) {
  btTransform pose;
  Vector3 scale;
  const Matrix4 m = rec.transform->LocalToWorldMatrix() * glm::translate(Matrix4(1.0f), rec.desc.center);
  if (!Decompose(m, MirrorOf(*rec.transform, nullptr), pose, scale))
    return;  // far away for now; SyncStatics brings it back
  if (!AcquireShape(rec, scale)) return;
  Part& p = NewPart(nullptr, PartRole::Static, rec.layer, rec.trigger);
  p.children.push_back(&rec);
  rec.part = &p;
  rec.child = 0;
  CreateObject(p, ShapeCache::ShapeOf(rec.shape), pose);
  ComputeMasks(p);
  PlaceInWorld(p);
}

void PhysicsWorld::AddToMain(BodyRec& body, ColliderRec& rec) {
  btCollisionShape* shape = ShapeCache::ShapeOf(rec.shape);
  if (!body.main) {
    Part& p = NewPart(&body, PartRole::Dynamic, rec.layer, false);
    body.main = &p;
    // At the body's origin the shape can be used directly, sparing the compound. SetChildOffset
    // and a second collider convert it later if needed.
    if (IsIdentity(rec.offset)) {
      p.children.push_back(&rec);
      rec.part = &p;
      rec.child = 0;
      CreateObject(p, shape, body.pose);
    } else {
      p.compound = std::make_unique<CrowdCompound>(4);
      CreateObject(p, p.compound.get(), body.pose);
      AddChild(p, rec, rec.offset);
    }
    btRigidBody& o = *p.object;
    if (body.rb) {
      o.setLinearVelocity(ToBt(body.rb->velocity_));
      o.setAngularVelocity(ToBt(body.rb->angularVelocity_));
    }
    // A new rigid body takes every setting afresh.
    body.mass = body.drag = body.angularDrag = body.sleepThreshold = -1;
    // Real values are 0 or 1, so -1 makes ApplyBodySettings pass both on, whatever they are.
    body.useGravity = body.continuous = -1;
    if (body.rb) ApplyBodySettings(body);
    if (!body.rb) UpdateMass(body);
    ComputeMasks(p);
    PlaceInWorld(p);
    return;
  }
  Part& p = *body.main;
  const bool was = p.inWorld;
  // Bullet takes group and mask when a body is added, so the Part stays out of the world while its
  // shape, mass and layers change. Its velocity stays with the object.
  RemoveFromWorld(p);
  if (!p.compound) MakeCompound(p);
  AddChild(p, rec, rec.offset);
  UpdateMass(body);
  // The swept sphere depends on the smallest child, which the new collider may have changed; -1
  // makes ApplyBodySettings measure again.
  body.continuous = -1;
  if (body.rb) ApplyBodySettings(body);
  ComputeMasks(p);
  if (was) PlaceInWorld(p);
}

// Turns a Part that holds its one shape directly into a compound, keeping the child's offset.
void PhysicsWorld::MakeCompound(Part& part) {
  // The caller has taken the Part out of the world and updates its mass afterwards. Offsets come
  // from the records, so a changed one must be stored there before the call.
  part.compound = std::make_unique<CrowdCompound>(4);
  for (ColliderRec* child : part.children) {
    part.compound->addChildShape(child->offset, ShapeCache::ShapeOf(child->shape));
    child->child = part.compound->getNumChildShapes() - 1;
  }
  part.compound->RefreshBounds();
  part.object->setCollisionShape(part.compound.get());
}

// Undoes Attach: Part, list entry and shape, in that order. A pending record has none of these and
// passes through. Without purgeContacts the pairs in previous_ stay, as they name the record and
// not its Part.
void PhysicsWorld::Detach(ColliderRec& rec, bool purgeContacts) {
  if (rec.part) RemoveChild(*rec.part, rec);
  if (BodyRec* body = rec.body) {
    auto& list = body->colliders;
    const auto slot = static_cast<std::size_t>(rec.listSlot);
    TC_ASSERT(slot < list.size() && list[slot] == &rec && list.size() == body->watches.size(),
              "an attached collider sits at its list slot of its body, beside its watch");
    if (slot + 1 != list.size()) {
      list[slot] = list.back();
      list[slot]->listSlot = static_cast<int>(slot);
      // Moved in step with the collider list; a watch left behind would have this body follow the
      // wrong transform.
      body->watches[slot] = body->watches.back();
    }
    list.pop_back();
    body->watches.pop_back();
  } else if (rec.inStatics) {
    const auto slot = static_cast<std::size_t>(rec.listSlot);
    TC_ASSERT(slot < statics_.size() && statics_[slot] == &rec, "a static collider sits at its list slot");
    if (slot + 1 != statics_.size()) {
      statics_[slot] = statics_.back();
      statics_[slot]->listSlot = static_cast<int>(slot);
    }
    statics_.pop_back();
  }
  rec.body = nullptr;
  rec.inStatics = false;
  rec.listSlot = -1;
  // Given back after RemoveChild has taken the shape out of its Part, since this may free it.
  if (rec.shape) shapes_->Release(rec.shape);
  rec.shape = nullptr;
  if (purgeContacts) PurgeContacts(rec);
}

// ---- Parts ---------------------------------------------------------------------------------

Part& PhysicsWorld::NewPart(BodyRec* body, PartRole role, int layer, bool trigger) {
  auto part = std::make_unique<Part>();
  part->body = body;
  part->role = role;
  part->layer = layer;
  part->trigger = trigger;
  part->slot = static_cast<int>(parts_.size());
  // Parts are held by pointer, so this reference and Bullet's user pointer stay valid while the
  // Part's slot in parts_ changes.
  Part& p = *part;
  parts_.push_back(std::move(part));
  if (body) body->parts.push_back(&p);
  return p;
}

void PhysicsWorld::CreateObject(Part& part, btCollisionShape* shape, const btTransform& pose) {
  const bool dynamic = part.role == PartRole::Dynamic;
  const bool follower = part.role == PartRole::Follower;
  if (follower) {
    // Bullet asks the motion state for the pose while constructing the body, so its part must be
    // set before that. For a follower this replaces the start pose given in info.
    part.motion = std::make_unique<FollowMotionState>();
    part.motion->part = &part;
  }
  // Mass 0 makes Bullet treat static and following objects as immovable. The 1 for a dynamic body
  // is a placeholder until UpdateMass sets the mass and inertia.
  btRigidBody::btRigidBodyConstructionInfo info(dynamic ? 1.0f : 0.0f, part.motion.get(), shape);
  info.m_startWorldTransform = pose;
  const Rigidbody* rb = part.body ? part.body->rb : nullptr;
  info.m_friction = rb ? rb->friction : 0.6f;
  info.m_restitution = rb ? rb->restitution : 0.0f;
  info.m_rollingFriction = rb ? rb->rollingFriction : 0.0f;
  part.object = std::make_unique<btRigidBody>(info);
  btRigidBody& o = *part.object;
  o.setUserPointer(&part);
  int flags = o.getCollisionFlags();
  if (follower) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (part.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  // Kept awake, since Bullet reads a kinematic object's motion state only while it is not asleep.
  if (follower) o.setActivationState(DISABLE_DEACTIVATION);
  if (follower && part.body) o.setInterpolationWorldTransform(part.body->previousPose * part.offset);
}

// A group holds one layer, so its children need no scan. A main Part may mix them: children on
// layers 0 and 8 give group 1 | 256 = 257 and the union of both masks, and ChildLayersCollide then
// sorts out the single children.
void PhysicsWorld::ComputeMasks(Part& part) {
  uint32_t group = 0, mask = 0;
  if (part.grouped || part.children.empty()) {
    group = 1u << part.layer;
    mask = PhysicsLayers::CollisionMask(part.layer);
  } else {
    for (const ColliderRec* c : part.children) {
      group |= 1u << c->layer;
      mask |= PhysicsLayers::CollisionMask(c->layer);
    }
  }
  part.group = group;
  part.mask = mask;
}

void PhysicsWorld::PlaceInWorld(Part& part) {
  // Without the last test a Part built for a parked body would enter the world at the body's old
  // pose.
  if (part.inWorld || !part.object || (part.body && part.body->parked)) return;
  world_->addRigidBody(part.object.get(), static_cast<int>(part.group), static_cast<int>(part.mask));
  part.inWorld = true;
}

void PhysicsWorld::RemoveFromWorld(Part& part) {
  if (!part.inWorld) return;
  world_->removeRigidBody(part.object.get());
  part.inWorld = false;
}

void PhysicsWorld::DestroyPart(Part& part) {
  RemoveFromWorld(part);
  if (part.queuedAabb) std::erase(aabbDirty_, &part);
  for (ColliderRec* rec : part.children) {
    if (rec->part != &part) continue;
    rec->part = nullptr;
    rec->child = -1;
  }
  if (BodyRec* body = part.body) {
    std::erase(body->parts, &part);
    if (body->main == &part) {
      // Hands the speed back to the component, so the next main Part continues with it. A dead
      // body has no rb here; Unregister saved its speed already.
      if (body->rb) {
        body->rb->velocity_ = ToGlm(part.object->getLinearVelocity());
        body->rb->angularVelocity_ = ToGlm(part.object->getAngularVelocity());
      }
      body->main = nullptr;
    }
  }
  const auto slot = static_cast<std::size_t>(part.slot);
  TC_ASSERT(slot < parts_.size() && parts_[slot].get() == &part, "a part's slot holds its record");
  if (slot + 1 != parts_.size()) {
    // Frees the Part when it is not the last, as pop_back does otherwise; part must not be used
    // from here on.
    parts_[slot] = std::move(parts_.back());
    parts_[slot]->slot = static_cast<int>(slot);
  }
  parts_.pop_back();
}

void PhysicsWorld::AddChild(Part& part, ColliderRec& rec, const btTransform& offset) {
  part.compound->addChildShape(offset, ShapeCache::ShapeOf(rec.shape));
  rec.part = &part;
  // Compound children and part.children keep the same order, so this index is valid in both.
  rec.child = static_cast<int>(part.children.size());
  part.children.push_back(&rec);
  part.compound->RefreshBounds();
  QueueAabb(part);
}

// A batch of attachments holds a group's new children out of its child tree until the batch
// is done (CrowdCompound::AddChildHeld); one at a time they go straight in.
void PhysicsWorld::AddGroupedChild(Part& part, ColliderRec& rec, const btTransform& offset) {
  if (!holding_) return AddChild(part, rec, offset);
  // The first held child of a batch lists the Part, once, for ProcessPending to finish.
  if (!part.compound->HasHeld()) {
    heldParts_.push_back(&part);
    // Room for the whole batch at once: Bullet's list of children would otherwise grow by
    // doubling, a crowd of thousands copied and cleared a dozen times as it comes in.
    const std::size_t room = part.children.size() + pendingBatch_.size();
    part.compound->ReserveChildren(static_cast<int>(room));
    part.children.reserve(room);
  }
  part.compound->AddChildHeld(offset, ShapeCache::ShapeOf(rec.shape));
  rec.part = &part;
  rec.child = static_cast<int>(part.children.size());
  part.children.push_back(&rec);
  // The Part may have entered the world with bounds that leave the held children out. Queued here,
  // it gets its real bounds in FlushAabbs, after InsertHeld.
  QueueAabb(part);
}

// Takes the shape out of the Part but leaves the record in its body's or the static list, which is
// Detach's part. The last child takes the Part with it.
void PhysicsWorld::RemoveChild(Part& part, ColliderRec& rec) {
  if (part.compound) {
    const auto index = static_cast<std::size_t>(rec.child);
    TC_ASSERT(index < part.children.size() && part.children[index] == &rec &&
                  part.children.size() == static_cast<std::size_t>(part.compound->getNumChildShapes()),
              "a collider's child index names its shape in its part's compound");
    part.compound->InsertHeld();  // nor one to remove
    part.compound->removeChildShapeByIndex(rec.child);
    // Bullet moved its last child into the freed slot; keep the same order.
    if (index + 1 != part.children.size()) {
      part.children[index] = part.children.back();
      part.children[index]->child = static_cast<int>(index);
    }
    part.children.pop_back();
    part.compound->RefreshBounds();
    QueueAabb(part);
  } else {
    part.children.clear();
  }
  rec.part = nullptr;
  rec.child = -1;
  // part is freed by this call, so nothing may follow that uses it.
  if (part.children.empty()) return DestroyPart(part);
  // Mass distribution, inner radius and layers all depend on the remaining children. Triggers and
  // static Parts have no mass to update.
  if (part.role == PartRole::Dynamic && part.body) {
    const bool was = part.inWorld;
    RemoveFromWorld(part);
    UpdateMass(*part.body);
    part.body->continuous = -1;
    if (part.body->rb) ApplyBodySettings(*part.body);
    ComputeMasks(part);
    if (was) PlaceInWorld(part);
  }
}

void PhysicsWorld::SetChildOffset(Part& part, ColliderRec& rec, const btTransform& offset) {
  if (part.role == PartRole::Dynamic && !part.compound) {
    // The one collider left the body's origin: the body needs a compound now.
    const bool was = part.inWorld;
    RemoveFromWorld(part);
    // Reads the offset from the record, which UpdateChild stored just before.
    MakeCompound(part);
    UpdateMass(*part.body);
    if (was) PlaceInWorld(part);
    return;
  }
  if (part.compound) {
    part.compound->InsertHeld();  // a held child has no leaf to move
    // false spares Bullet's pass over all children; RefreshBounds takes the new bounds from the
    // tree instead.
    part.compound->updateChildTransform(rec.child, offset, false);
    part.compound->RefreshBounds();
    QueueAabb(part);
    return;
  }
  // A follower with a single shape has no child to move: the offset is the Part's own.
  part.offset = offset;
  if (part.body) SetPartPose(part, part.body->pose * offset);
}

void PhysicsWorld::PurgeContacts(const ColliderRec& rec) {
  std::erase_if(previous_, [&](const ContactPair& p) { return p.a == &rec || p.b == &rec; });
}

// ---- the step ------------------------------------------------------------------------------

void PhysicsWorld::PhysicsStep(Scene&, float step) {
  // Written this way round, the test turns away NaN as well as 0 and negative steps.
  if (!(step > 0)) return;
  // true also spends the forces and moves requested since the last step.
  SyncInternal(true);
  // Exactly one internal step of the scene's fixed step per call.
  world_->stepSimulation(step, 1, step);
  // Poses go back to the transforms before contacts are delivered, and the bounds of Parts that
  // followed along are brought up to date first.
  WriteBack(step);
  FlushAabbs();
  CollectContacts();
  DeliverContacts();
}

void PhysicsWorld::WriteBack(float step) {
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    BodyRec& b = *bodies_[i];
    if (!b.rb || b.parked || !b.placed) continue;
    if (b.kinematic) {
      btVector3 linear, angular;
      // A body that did not move since the last step gets 0 here, so letting it go later does not
      // launch it with an old speed.
      btTransformUtil::calculateVelocity(b.previousPose, b.pose, step, linear, angular);
      b.kinematicVelocity = ToGlm(linear);
      b.kinematicAngularVelocity = ToGlm(angular);
      // The gap is used up; without this the same move would count again in the next step.
      b.previousPose = b.pose;
      continue;
    }
    // A sleeping body has not moved, so its transform is left alone.
    if (!b.main || !b.main->inWorld || !b.main->object->isActive()) continue;
    b.pose = b.main->object->getWorldTransform();
    b.previousPose = b.pose;
    SetWorldPose(*b.transform, b.pose, b.scale);
    // Our own write changed the path, and an outdated signature would make the next sync teleport
    // the body to where it already is.
    b.signature = PathSignature(b.transform, nullptr);
    // The body's triggers are separate objects that Bullet does not move along with it, so they
    // are put in place by hand.
    for (Part* p : b.parts)
      if (p != b.main) SetPartPose(*p, b.pose * p->offset);
  }
}

// Bullet calls this for each follower when a step starts. It gives the body's new pose while the
// object still stands at the old one, and the difference becomes the follower's velocity.
void FollowMotionState::getWorldTransform(btTransform& worldTrans) const {
  worldTrans = part->body ? part->body->pose * part->offset : btTransform::getIdentity();
}

}  // namespace Engine
