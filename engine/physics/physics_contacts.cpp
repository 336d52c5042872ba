// Contact events: after each step the world lists the collider pairs that touch, compares them
// with the last step's list and delivers Enter/Exit. Everything is gathered before the first
// callback runs, so callbacks may destroy, deactivate or create anything; before every call the
// world checks that both colliders are still there.
//
// Touching: a solid pair touches when its manifold holds a point closer than kContactSlop (Bullet
// keeps points up to its breaking threshold, and a resting ball hovers around zero distance); a
// trigger pair only when a point has distance <= 0, an actual overlap, so a character's trigger
// fires when the ball really enters it, not when it grazes Bullet's margin.

#include <algorithm>

#include "engine/game_object.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_records.h"
#include "engine/physics/physics_world.h"

namespace Engine {

using namespace PhysicsDetail;

namespace {

constexpr float kContactSlop = 0.01f;

bool KeyLess(const ContactPair& x, const ContactPair& y) {
  return x.lo < y.lo || (x.lo == y.lo && x.hi < y.hi);
}
bool SameKey(const ContactPair& x, const ContactPair& y) {
  return x.lo == y.lo && x.hi == y.hi;
}

bool Alive(const ColliderRec& rec) {
  return rec.collider && rec.ref.Get();
}

}  // namespace

void PhysicsWorld::CollectContacts() {
  current_.clear();
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const Part* p0 = PartOf(m->getBody0());
    const Part* p1 = PartOf(m->getBody1());
    if (!p0 || !p1) continue;
    const bool trigger = p0->trigger || p1->trigger;
    const float limit = trigger ? 0.0f : kContactSlop;
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& point = m->getContactPoint(j);
      if (point.getDistance() > limit) continue;
      // Each child pair of a compound has its own manifold, so one point names the pair.
      ColliderRec* c0 = p0->ChildAt(point.m_index0);
      ColliderRec* c1 = p1->ChildAt(point.m_index1);
      if (!c0 || !c1 || c0 == c1 || !c0->collider || !c1->collider) continue;
      ContactPair pair;
      const bool firstIs0 = c0->serial < c1->serial;
      pair.a = firstIs0 ? c0 : c1;
      pair.b = firstIs0 ? c1 : c0;
      pair.lo = pair.a->serial;
      pair.hi = pair.b->serial;
      pair.trigger = trigger;
      pair.point = ToGlm((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * btScalar(0.5));
      // Bullet's normal points from body 1 toward body 0.
      const Vector3 n = ToGlm(point.m_normalWorldOnB);
      pair.normal = firstIs0 ? n : -n;
      current_.push_back(pair);
      break;
    }
  }
  std::sort(current_.begin(), current_.end(), KeyLess);
  current_.erase(std::unique(current_.begin(), current_.end(), SameKey), current_.end());

  events_.clear();
  // Leaving first, then arriving, each in a stable order (colliders' registration order).
  std::size_t i = 0, j = 0;
  while (i < previous_.size()) {
    while (j < current_.size() && KeyLess(current_[j], previous_[i])) ++j;
    if (j == current_.size() || !SameKey(current_[j], previous_[i])) events_.push_back({previous_[i], false});
    ++i;
  }
  i = j = 0;
  while (j < current_.size()) {
    while (i < previous_.size() && KeyLess(previous_[i], current_[j])) ++i;
    if (i == previous_.size() || !SameKey(previous_[i], current_[j])) events_.push_back({current_[j], true});
    ++j;
  }
  previous_.swap(current_);
}

void PhysicsWorld::DeliverContacts() {
  if (events_.empty()) return;
  delivering_ = true;
  for (std::size_t i = 0; i < events_.size(); ++i) Deliver(events_[i]);
  delivering_ = false;
}

void PhysicsWorld::Deliver(const ContactEvent& event) {
  ColliderRec& a = *event.pair.a;
  ColliderRec& b = *event.pair.b;
  if (!Alive(a) || !Alive(b)) return;
  DeliverSide(a, b, event, true);
  DeliverSide(b, a, event, false);
}

// Every component of the collider's object and of its body's object hears about the contact,
// enabled or not.
void PhysicsWorld::DeliverSide(ColliderRec& self, ColliderRec& other, const ContactEvent& event, bool first) {
  if (!Alive(self) || !Alive(other)) return;
  Ref<GameObject> targets[2] = {&self.collider->GameObject(), nullptr};
  if (self.body && self.body->rb && &self.body->rb->GameObject() != targets[0].Get())
    targets[1] = &self.body->rb->GameObject();
  const Vector3 normal = first ? event.pair.normal : -event.pair.normal;
  for (const Ref<GameObject>& target : targets) {
    for (std::size_t k = 0;; ++k) {
      GameObject* go = target.Get();
      if (!go || !Alive(self) || !Alive(other)) break;
      const auto& components = go->Components();
      if (k >= components.size()) break;
      Component* c = components[k].get();
      if (event.pair.trigger) {
        if (event.enter)
          c->OnTriggerEnter(*other.collider);
        else
          c->OnTriggerExit(*other.collider);
      } else {
        Collision collision;
        collision.collider = other.collider;
        collision.rigidbody = other.body ? other.body->rb : nullptr;
        collision.gameObject = &other.collider->GameObject();
        collision.point = event.pair.point;
        collision.normal = normal;
        if (event.enter)
          c->OnCollisionEnter(collision);
        else
          c->OnCollisionExit(collision);
      }
    }
  }
}

}  // namespace Engine
