// Ray and sphere casts. Bullet's own queries stop at the collision object; ours go down to the
// child of a compound, so a crowd group or a body's compound reports the collider that was hit,
// with that collider's own layer and trigger flag. Nothing here allocates: the callbacks live on
// the stack and the tree walks reuse the world's scratch stack.

#include "engine/physics/physics_queries.h"

#include <cmath>

#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_records.h"
#include "engine/physics/physics_world.h"

namespace Engine {

using namespace PhysicsDetail;

namespace {

// Caps the cast so that an infinite maxDistance still gives a finite end point. Hit fractions are
// fractions of the capped length.
constexpr float kMaxQueryDistance = 1e7f;

// A record can outlive its collider until a later sync, so a null collider is refused first. The
// layer selects one bit of the mask: layer 3 passes when mask & 8 is nonzero, which needs layers
// within 0 to 31.
bool Accept(const ColliderRec& rec, uint32_t mask, bool triggers) {
  return rec.collider && (mask & (1u << rec.layer)) != 0 && (triggers || !rec.trigger);
}

// Walks the broadphase along a segment swept by a box of half size `extent`, and visits every
// collider whose Bullet shape the swept box may meet.
class SegmentQuery : public btBroadphaseRayCallback {
 public:
  // Bullet's broadphase reads the inverse direction, the signs and the length limit from the base
  // class and leaves the subclass to fill them, so all three must be set before Run.
  SegmentQuery(const btVector3& from, const btVector3& to, const btVector3& extent, uint32_t mask,
               bool triggers, QueryScratch& scratch)
      : from_(from), to_(to), extent_(extent), mask_(mask), triggers_(triggers), scratch_(scratch) {
    const btVector3 delta = to - from;
    const btVector3 dir = delta.fuzzyZero() ? btVector3(0, 0, 0) : delta.normalized();
    for (int i = 0; i < 3; ++i) {
      // An axis the segment does not move along gets a huge finite inverse instead of a division
      // by zero.
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    // dir has unit length, so this is the length of the segment: from (0,0,0) to (0,3,4) it is 5.
    // Boxes that begin farther along the line are left out.
    m_lambda_max = dir.dot(delta);
    fromTransform_.setIdentity();
    fromTransform_.setOrigin(from);
    toTransform_.setIdentity();
    toTransform_.setOrigin(to);
  }

  void Run(btBroadphaseInterface& broadphase) { broadphase.rayTest(from_, to_, *this, -extent_, extent_); }

  // Bullet calls this for each proxy the swept box may meet. The test of stop_ at the top turns
  // later calls into no-ops, whatever the broadphase does with the returned false.
  bool process(const btBroadphaseProxy* proxy) override {
    if (stop_) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    Part* part = PartOf(object);
    // Passed over without ending the walk. The check for children also makes the front() below
    // valid.
    if (!part || !part->inWorld || part->children.empty()) return true;
    const btTransform& world = object->getWorldTransform();
    // Without a compound the object carries its one child's shape directly, so the object's own
    // transform is the child's as well.
    if (!part->compound) {
      ColliderRec& rec = *part->children.front();
      if (Accept(rec, mask_, triggers_)) Visit(rec, object, object->getCollisionShape(), world);
      return !stop_;
    }
    const btDbvt* tree = part->compound->getDynamicAabbTree();
    if (!tree || !tree->m_root) return true;
    // The child tree is stored in the compound's frame, so the segment is brought into that frame
    // instead of moving every child into the world.
    const btTransform inverse = world.inverse();
    const btVector3 a = inverse * from_, b = inverse * to_;
    // The absolute rotation matrix gives the half size of the local box that encloses the turned
    // world box. At 45 degrees about y, an extent of (1,1,1) becomes about (1.41, 1, 1.41).
    const btVector3 localExtent = inverse.getBasis().absolute() * extent_;
    btVector3 lo = a, hi = a;
    lo.setMin(b);
    hi.setMax(b);
    // One box around the whole swept segment, so a diagonal cast from (0,0,0) to (10,0,10) also
    // reaches a child near (10,0,0). The exact test in Visit rejects such children.
    const ATTRIBUTE_ALIGNED16(btDbvtVolume) volume = btDbvtVolume::FromMM(lo - localExtent, hi + localExtent);
    Leaves leaves(*this, *part, object, world);
    // The walk keeps its pending nodes in the shared scratch stack, so Visit must not start
    // another query that uses the same scratch.
    tree->collideTVNoStackAlloc(tree->m_root, volume, scratch_.stack, leaves);
    return !stop_;
  }

 protected:
  // Tests one accepted collider exactly. shape and world belong to that collider, object to the
  // whole body; an override sets stop_ to end the query.
  virtual void Visit(ColliderRec& rec, const btCollisionObject* object, const btCollisionShape* shape,
                     const btTransform& world) = 0;

  btTransform fromTransform_, toTransform_;
  bool stop_ = false;

 private:
  struct Leaves final : btDbvt::ICollide {
    using btDbvt::ICollide::Process;
    Leaves(SegmentQuery& owner, Part& within, const btCollisionObject* body, const btTransform& placed)
        : query(owner), part(within), object(body), world(placed) {}
    void Process(const btDbvtNode* leaf) override {
      // The tree walk cannot be broken off from here, so the leaves left after a stop are skipped
      // one at a time.
      if (query.stop_) return;
      // The leaf holds Bullet's child index, which part.children follows. That shared order is
      // what turns a leaf into a collider record.
      const int index = leaf->dataAsInt;
      if (index < 0 || static_cast<std::size_t>(index) >= part.children.size()) return;
      ColliderRec& rec = *part.children[static_cast<std::size_t>(index)];
      if (!Accept(rec, query.mask_, query.triggers_)) return;
      query.Visit(rec, object, part.compound->getChildShape(index),
                  world * part.compound->getChildTransform(index));
    }
    SegmentQuery& query;
    Part& part;
    const btCollisionObject* object;
    btTransform world;
  };

  btVector3 from_, to_, extent_;
  uint32_t mask_;
  bool triggers_;
  QueryScratch& scratch_;
};

// One result serves every collider of a ray. m_closestHitFraction starts at 1 and shrinks with
// each hit, so after a hit at 0.6 Bullet reports only nearer ones, and the last hit recorded is
// the closest.
struct ClosestRayResult final : btCollisionWorld::RayResultCallback {
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    // Bullet may give the normal in the frame of the shape being tested; childWorld turns it into
    // world space.
    normal = normalInWorldSpace ? r.m_hitNormalLocal : childWorld.getBasis() * r.m_hitNormalLocal;
    best = current;
    return r.m_hitFraction;
  }
  // current is the collider under test; best is the one that owns the nearest hit so far and stays
  // null on a miss.
  ColliderRec* current = nullptr;
  ColliderRec* best = nullptr;
  btTransform childWorld = btTransform::getIdentity();
  btVector3 normal{0, 0, 0};
};

class RayQuery final : public SegmentQuery {
 public:
  using SegmentQuery::SegmentQuery;
  ClosestRayResult result;

 private:
  void Visit(ColliderRec& rec, const btCollisionObject* object, const btCollisionShape* shape,
             const btTransform& world) override {
    // Both must be set before the test, because addSingleResult reads them while rayTestSingle
    // runs.
    result.current = &rec;
    result.childWorld = world;
    btCollisionWorld::rayTestSingle(fromTransform_, toTransform_, const_cast<btCollisionObject*>(object),
                                    shape, world, result);
  }
};

// One sweep against one collider: the nearest point of that collider only.
struct SweepResult final : btCollisionWorld::ConvexResultCallback {
  // Keeps the nearest contact by lowering the fraction as it goes. The point is stored as given
  // and later reported as a world position, while the normal may first need turning.
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    m_closestHitFraction = r.m_hitFraction;
    point = r.m_hitPointLocal;
    normal = normalInWorldSpace ? r.m_hitNormalLocal : childWorld.getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
  btTransform childWorld = btTransform::getIdentity();
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 0, 0};
};

// Writes at most one hit per visited collider, in the order of the walk and not by distance. Once
// the span is full the query stops, so a full span need not hold the nearest colliders. The sphere
// and the span must outlive the query.
class SweepQuery final : public SegmentQuery {
 public:
  SweepQuery(const btVector3& from, const btVector3& to, const btSphereShape& sphere, uint32_t mask,
             bool triggers, QueryScratch& scratch, std::span<RaycastHit> hits, float distance,
             const Vector3& direction)
      : SegmentQuery(from, to, btVector3(1, 1, 1) * sphere.getRadius(), mask, triggers, scratch),
        sphere_(sphere),
        hits_(hits),
        distance_(distance),
        direction_(direction) {}
  int Count() const { return count_; }

 private:
  void Visit(ColliderRec& rec, const btCollisionObject* object, const btCollisionShape* shape,
             const btTransform& world) override {
    // A fresh result for each collider, so a near hit on one does not hide a farther hit on
    // another.
    SweepResult result;
    result.childWorld = world;
    btCollisionWorld::objectQuerySingle(&sphere_, fromTransform_, toTransform_,
                                        const_cast<btCollisionObject*>(object), shape, world, result, 0);
    if (!result.hasHit()) return;
    // The index stays in range because SphereCast refuses an empty span and stop_ is set as soon
    // as the last slot is filled.
    RaycastHit& hit = hits_[static_cast<std::size_t>(count_++)];
    hit.collider = rec.collider;
    // The fraction is of the whole sweep: 0.25 of a distance of 8 is 2.
    hit.distance = result.m_closestHitFraction * distance_;
    if (result.m_closestHitFraction <= 0) {
      // Overlapping at the start: there is no point of first contact, so the hit says so with
      // distance 0, the origin as its point and a normal against the sweep.
      hit.point = Vector3(0);
      hit.normal = -direction_;
    } else {
      hit.point = ToGlm(result.point);
      const btScalar len = result.normal.length();
      // A normal of zero length cannot be normalised, so the reversed sweep direction stands in
      // for it.
      hit.normal = len > 0 ? ToGlm(result.normal / len) : -direction_;
    }
    if (static_cast<std::size_t>(count_) == hits_.size()) stop_ = true;
  }

  const btSphereShape& sphere_;
  std::span<RaycastHit> hits_;
  float distance_;
  Vector3 direction_;
  int count_ = 0;
};

// Turns a cast into a unit direction and a finite length, written only on success. The direction's
// length does not scale the distance: (0,0,4) with maxDistance 10 covers 10 units, not 40.
bool Segment(const Vector3& origin, const Vector3& direction, float maxDistance, Vector3& dir,
             float& distance) {
  const float len = glm::length(direction);
  // The negated comparisons also reject NaN, which a plain len <= 1e-12f would let through.
  if (!Usable(origin) || !Usable(direction) || !(len > 1e-12f) || !(maxDistance > 0)) return false;
  dir = direction / len;
  distance = std::min(maxDistance, kMaxQueryDistance);
  return true;
}

}  // namespace

// Finds the nearest accepted collider. With a null hit it only answers whether there is one, and
// on a miss hit is left untouched.
bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                           float maxDistance, uint32_t layerMask) {
  // Brings Bullet up to date with the transforms before the cast; with autoSync_ off, the cast
  // sees the state of the last sync.
  if (autoSync_) Sync();
  Vector3 dir;
  float distance;
  if (!Segment(origin, direction, maxDistance, dir, distance)) return false;
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * distance);
  RayQuery query(from, to, btVector3(0, 0, 0), layerMask, queriesHitTriggers_, *scratch_);
  query.Run(*broadphase_);
  const ClosestRayResult& r = query.result;
  if (!r.best) return false;
  if (hit) {
    hit->collider = r.best->collider;
    hit->distance = r.m_closestHitFraction * distance;
    hit->point = origin + dir * hit->distance;
    const btScalar len = r.normal.length();
    hit->normal = len > 0 ? ToGlm(r.normal / len) : -dir;
  }
  return true;
}

// Returns how many entries of hits were filled; the rest keep their old contents. Each distance is
// how far the sphere's centre travels before contact, not how far away the contact point is.
int PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                             std::span<RaycastHit> hits, float maxDistance, uint32_t layerMask) {
  if (autoSync_) Sync();
  Vector3 dir;
  float distance;
  if (hits.empty() || !std::isfinite(radius) || !Segment(origin, direction, maxDistance, dir, distance))
    return 0;
  // A zero or negative radius becomes a tiny sphere, so the sweep always has a valid shape.
  const btSphereShape sphere(std::max(radius, 1e-4f));
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * distance);
  SweepQuery query(from, to, sphere, layerMask, queriesHitTriggers_, *scratch_, hits, distance, dir);
  query.Run(*broadphase_);
  return query.Count();
}

}  // namespace Engine
