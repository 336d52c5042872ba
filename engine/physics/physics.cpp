// The components and the static query facade; everything real happens in PhysicsWorld.

#include "engine/physics/physics.h"

#include "engine/game_object.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_records.h"
#include "engine/physics/physics_shapes.h"
#include "engine/physics/physics_world.h"

namespace Engine {

using namespace PhysicsDetail;

namespace {
BodyRec* RecordOf(void* handle) {
  return static_cast<BodyRec*>(handle);
}
// The Bullet object only while Bullet itself drives the body. Null for an unregistered body, one
// without a main part and a kinematic one, so callers fall back to the values stored in the
// component.
btRigidBody* Simulated(void* handle) {
  BodyRec* rec = RecordOf(handle);
  return rec && rec->main && !rec->kinematic ? rec->main->object.get() : nullptr;
}
}  // namespace

// ---- Rigidbody -----------------------------------------------------------------------------

void Rigidbody::Reflect(Fields<Rigidbody>& f) {
  f.Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("collisionDetection", &Rigidbody::collisionDetection)
      .Field("friction", &Rigidbody::friction)
      .Field("restitution", &Rigidbody::restitution)
      .Field("rollingFriction", &Rigidbody::rollingFriction)
      .Field("sleepThreshold", &Rigidbody::sleepThreshold_);
}

// Only records the request; a second call before the world takes it replaces the first.
void Rigidbody::MovePosition(const Vector3& position) {
  movePosition_ = position;
  hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
  moveRotation_ = glm::normalize(rotation);
  hasMoveRotation_ = true;
}

Vector3 Rigidbody::Position() const {
  return Transform().Position();
}
Quaternion Rigidbody::Rotation() const {
  return Transform().Rotation();
}

// Three sources in order: the record's own velocity for a kinematic body, Bullet's for a simulated
// one, and the last requested value while there is no Bullet object to ask.
Vector3 Rigidbody::Velocity() const {
  if (const BodyRec* rec = RecordOf(handle_); rec && rec->kinematic) return rec->kinematicVelocity;
  if (const btRigidBody* o = Simulated(handle_)) return ToGlm(o->getLinearVelocity());
  return velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
  // Tests the component's flag, not the record's, so requests are refused as soon as
  // SetKinematic(true) returns. The stored velocity keeps its earlier value.
  if (isKinematic) return;
  velocity_ = v;
  if (btRigidBody* o = Simulated(handle_)) {
    o->setLinearVelocity(ToBt(v));
    // Bullet does not integrate a sleeping body, so without waking it the new velocity would have
    // no effect.
    o->activate(true);
  }
}

Vector3 Rigidbody::AngularVelocity() const {
  if (const BodyRec* rec = RecordOf(handle_); rec && rec->kinematic) return rec->kinematicAngularVelocity;
  if (const btRigidBody* o = Simulated(handle_)) return ToGlm(o->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& v) {
  if (isKinematic) return;
  angularVelocity_ = v;
  if (btRigidBody* o = Simulated(handle_)) {
    o->setAngularVelocity(ToBt(v));
    o->activate(true);
  }
}

// Adds up rather than replacing: calls with (0, 5, 0) and (0, 3, 0) leave (0, 8, 0) pending for
// the world.
void Rigidbody::AddForce(const Vector3& force) {
  force_ += force;
}

void Rigidbody::SetSleepThreshold(float threshold) {
  // Negative values and NaN both fail the comparison and become 0.
  sleepThreshold_ = threshold > 0 ? threshold : 0;
}

bool Rigidbody::IsSleeping() const {
  const btRigidBody* o = Simulated(handle_);
  return o && o->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
  // Besides waking the body, activate(true) resets Bullet's deactivation timer, so the body must
  // be at rest for the full interval before it can sleep again.
  if (btRigidBody* o = Simulated(handle_)) o->activate(true);
}

// Changes only the component's flag. Velocity, AngularVelocity and IsSleeping go by the flag in
// the world's record, so they switch when that record does.
void Rigidbody::SetKinematic(bool kinematic) {
  isKinematic = kinematic;
}

void Rigidbody::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Of(Scene())) world->Register(*this);
}

void Rigidbody::OnDisable() {
  // A null handle means the world holds no record for this body. This lets OnDestroy call here
  // whether or not the body was registered.
  if (!handle_) return;
  if (PhysicsWorld* world = PhysicsWorld::Find(Scene())) world->Unregister(*this);
}

void Rigidbody::OnDestroy() {
  OnDisable();
}

// ---- Colliders -----------------------------------------------------------------------------

void Collider::Reflect(Fields<Collider>& f) {
  f.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
}

// Prefers the body the world has linked to this collider. Without a record, or with a record that
// has no body, it searches the object and its parents instead, so it also answers before
// registration.
Rigidbody* Collider::AttachedRigidbody() const {
  if (const auto* rec = static_cast<const ColliderRec*>(handle_); rec && rec->body && rec->body->rb)
    return rec->body->rb;
  return GetComponentInParent<Rigidbody>();
}

void Collider::Bounds(Vector3& min, Vector3& max) const {
  ColliderBounds(*this, min, max);
}

void Collider::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Of(Scene())) world->Register(*this);
}

void Collider::OnDisable() {
  if (!handle_) return;
  if (PhysicsWorld* world = PhysicsWorld::Find(Scene())) world->Unregister(*this);
}

void Collider::OnDestroy() {
  OnDisable();
}

void SphereCollider::Reflect(Fields<SphereCollider>& f) {
  // Inherit adds the base fields, so isTrigger and center are reflected along with the shape's
  // own; the other collider types do the same.
  f.Inherit<Collider>().Field("radius", &SphereCollider::radius);
}
void BoxCollider::Reflect(Fields<BoxCollider>& f) {
  f.Inherit<Collider>().Field("size", &BoxCollider::size);
}
void CapsuleCollider::Reflect(Fields<CapsuleCollider>& f) {
  f.Inherit<Collider>().Field("radius", &CapsuleCollider::radius).Field("height", &CapsuleCollider::height);
}
void MeshCollider::Reflect(Fields<MeshCollider>& f) {
  f.Inherit<Collider>().Field("mesh", &MeshCollider::mesh);
}

// ---- Physics -------------------------------------------------------------------------------

PhysicsWorld* Physics::World() {
  // Null when no scene is current. Every caller below handles that with a neutral answer: no hit,
  // a default setting, or a setter that does nothing.
  Scene* scene = Scene::Current();
  return scene ? PhysicsWorld::Of(*scene) : nullptr;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask) {
  // Cleared before the world is looked up, so a reused hit does not keep an old collider when
  // there is no world.
  hit = RaycastHit{};
  PhysicsWorld* world = World();
  return world && world->Raycast(origin, direction, &hit, maxDistance, layerMask);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      uint32_t layerMask) {
  PhysicsWorld* world = World();
  return world && world->Raycast(origin, direction, nullptr, maxDistance, layerMask);
}

int Physics::SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                std::span<RaycastHit> hits, float maxDistance, uint32_t layerMask) {
  PhysicsWorld* world = World();
  // Without a world the result is 0 and the hits span is left untouched; callers should read only
  // as many entries as the returned count.
  return world ? world->SphereCast(origin, radius, direction, hits, maxDistance, layerMask) : 0;
}

void Physics::SyncTransforms() {
  if (PhysicsWorld* world = World()) world->Sync();
}

bool Physics::AutoSyncTransforms() {
  PhysicsWorld* world = World();
  return world ? world->AutoSyncTransforms() : true;
}

void Physics::SetAutoSyncTransforms(bool automatic) {
  if (PhysicsWorld* world = World()) world->SetAutoSyncTransforms(automatic);
}

Vector3 Physics::Gravity() {
  PhysicsWorld* world = World();
  // Without a world this reports the gravity kept in the layer table. SetGravity does not write
  // that table; it changes the current world only.
  return world ? world->Gravity() : DefaultGravity();
}

void Physics::SetGravity(const Vector3& g) {
  if (PhysicsWorld* world = World()) world->SetGravity(g);
}

bool Physics::QueriesHitTriggers() {
  PhysicsWorld* world = World();
  return world ? world->QueriesHitTriggers() : true;
}

void Physics::SetQueriesHitTriggers(bool hit) {
  if (PhysicsWorld* world = World()) world->SetQueriesHitTriggers(hit);
}

}  // namespace Engine
