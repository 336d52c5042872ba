#include "engine/transform.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/scene.h"

namespace Engine {
namespace {
// Callers pass the all-zero record as "no rotation"; normalising it would poison the hierarchy
// with NaNs.
Quaternion Sanitized(const Quaternion& q) {
  const float len2 = glm::dot(q, q);
  // The negated test also sends a NaN length to the identity.
  if (!(len2 > 1e-12f)) return Quaternion(1, 0, 0, 0);
  return q / std::sqrt(len2);
}

// A mirror (a negative local scale) above a transform turns the rotations below it into their
// mirror images, diag(s)·R·diag(s), which are rotations again. Without negative scales this is
// the identity, and world rotations stay the product of local ones.
Quaternion Mirrored(const Quaternion& q, const Vector3& s) {
  // With s = (-1, 1, 1) x is kept while y and z change sign, so a turn of 30 degrees about y
  // becomes -30. The factors must be 1 or -1, which Signs ensures; mirroring twice then gives q
  // back, and SetRotation relies on that.
  return Quaternion(q.w, q.x * s.y * s.z, q.y * s.x * s.z, q.z * s.x * s.y);
}

Vector3 Signs(const Vector3& v) {
  // A zero scale counts as positive, so a flattened axis does not wipe out rotation components.
  return Vector3(v.x < 0 ? -1.0f : 1.0f, v.y < 0 ? -1.0f : 1.0f, v.z < 0 ? -1.0f : 1.0f);
}
}  // namespace

void Transform::MarkDirty() {
  // Set before the early return, so a change is noticed even if the world matrix was not read
  // since the last one.
  hasChanged_ = true;
  if (dirty_) return;  // a stale transform's subtree is stale already
  dirty_ = true;
  for (Transform* c : children_) c->MarkDirty();
}

void Transform::SetLocalPosition(const Vector3& p) {
  ++localVersion_;
  localPosition_ = p;
  dirty_ = false;  // force the walk: children may be clean while this one was stale
  MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
  ++localVersion_;
  localRotation_ = Sanitized(q);
  dirty_ = false;
  MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
  ++localVersion_;
  localScale_ = s;
  dirty_ = false;
  MarkDirty();
}

void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
  ++localVersion_;
  localPosition_ = p;
  localRotation_ = Sanitized(q);
  dirty_ = false;
  MarkDirty();
}

Vector3 Transform::LocalEulerAngles() const {
  return Math::EulerAngles(localRotation_);
}
void Transform::SetLocalEulerAngles(const Vector3& d) {
  SetLocalRotation(Math::Euler(d));
}

const Matrix4& Transform::LocalToWorldMatrix() const {
  if (dirty_) {
    // Placements are affine: building translate * rotate * scale and chaining parents without
    // the full 4x4 products keeps a crowd of thousands cheap to place every frame.
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    const Vector3 c0 = r[0] * localScale_.x, c1 = r[1] * localScale_.y, c2 = r[2] * localScale_.z;
    if (!parent_) {
      world_ = Matrix4(Vector4(c0, 0), Vector4(c1, 0), Vector4(c2, 0), Vector4(localPosition_, 1));
    } else {
      // Stale ancestors are refreshed on the way, so one query leaves the whole chain above it
      // current.
      const Matrix4& p = parent_->LocalToWorldMatrix();
      const glm::mat3 p3(p);
      // The parent's offset p[3] is added only to the position, since the axes are directions. An
      // unrotated parent at (10, 0, 0) with scale 2 puts a child at (3, 0, 0) at x = 16.
      world_ = Matrix4(Vector4(p3 * c0, 0), Vector4(p3 * c1, 0), Vector4(p3 * c2, 0),
                       Vector4(p3 * localPosition_ + Vector3(p[3]), 1));
    }
    dirty_ = false;
  }
  return world_;
}

Matrix4 Transform::WorldToLocalMatrix() const {
  return glm::inverse(LocalToWorldMatrix());
}

Vector3 Transform::Position() const {
  return Vector3(LocalToWorldMatrix()[3]);
}

void Transform::SetPosition(const Vector3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

// The rotation of the world matrix once the mirrors are moved to the object's own axes
// (matrix ≈ translate · Rotation() · scale(LossyScale())), so a mirrored section still tilts about
// the world's axes.
Quaternion Transform::Rotation() const {
  // Works outwards from the local rotation: each parent's scale mirrors what has been gathered so
  // far before its own rotation goes in front.
  Quaternion q = localRotation_;
  for (const Transform* t = parent_; t; t = t->parent_)
    q = t->localRotation_ * Mirrored(q, Signs(t->localScale_));
  return q;
}

Quaternion Transform::InverseTransformRotation(const Quaternion& q) const {
  return Mirrored(glm::inverse(Rotation()) * q, Signs(LossyScale()));
}

void Transform::SetRotation(const Quaternion& q) {
  SetLocalRotation(parent_ ? parent_->InverseTransformRotation(q) : q);
}

Vector3 Transform::EulerAngles() const {
  return Math::EulerAngles(Rotation());
}
void Transform::SetEulerAngles(const Vector3& d) {
  SetRotation(Math::Euler(d));
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  if (!parent_) return SetLocalPositionAndRotation(p, q);
  SetLocalPositionAndRotation(parent_->InverseTransformPoint(p), parent_->InverseTransformRotation(q));
}

// Multiplies the scales axis by axis and ignores the rotations between them, so under a rotated
// parent with uneven scale it is only an approximation.
Vector3 Transform::LossyScale() const {
  Vector3 s = localScale_;
  for (const Transform* t = parent_; t; t = t->parent_) s *= t->localScale_;
  return s;
}

Vector3 Transform::Forward() const {
  return Rotation() * Vector3(0, 0, 1);
}
Vector3 Transform::Right() const {
  return Rotation() * Vector3(1, 0, 0);
}
Vector3 Transform::Up() const {
  return Rotation() * Vector3(0, 1, 0);
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  return Vector3(LocalToWorldMatrix() * Vector4(local, 1.0f));
}
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  return Vector3(WorldToLocalMatrix() * Vector4(world, 1.0f));
}
// Only the rotation applies, so the length stays as given, unlike in TransformPoint.
Vector3 Transform::TransformDirection(const Vector3& local) const {
  return Rotation() * local;
}
Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
  return glm::inverse(Rotation()) * world;
}

void Transform::DetachFromParent() {
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
  } else {
    GameObject().Scene().OnRootChanged(*this, false);
  }
}

void Transform::AttachTo(Transform* parent, int index) {
  ++localVersion_;
  parent_ = parent;
  if (parent) {
    auto& siblings = parent->children_;
    if (index < 0 || index > static_cast<int>(siblings.size())) index = static_cast<int>(siblings.size());
    siblings.insert(siblings.begin() + index, this);
  } else {
    GameObject().Scene().OnRootChanged(*this, true);
  }
  dirty_ = false;
  MarkDirty();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // Refuse cycles and cross-scene moves: both would corrupt the hierarchy.
  if (parent && (parent->IsChildOf(*this) || &parent->GameObject().Scene() != &GameObject().Scene())) return;
  // Only a move that keeps the world placement reads it: pools move thousands of objects a
  // warm-up without.
  Vector3 worldPos(0), worldScale(1);
  Quaternion worldRot(1, 0, 0, 0);
  if (worldPositionStays) {
    worldPos = Position();
    worldRot = Rotation();
    worldScale = LossyScale();
  }
  const bool wasActive = GameObject().ActiveInHierarchy();
  DetachFromParent();
  AttachTo(parent, -1);
  if (worldPositionStays) {
    SetPositionAndRotation(worldPos, worldRot);
    const Vector3 ps = parent ? parent->LossyScale() : Vector3(1);
    SetLocalScale(worldScale / ps);
  }
  Engine::GameObject& go = GameObject();
  const bool nowActive = go.ActiveSelf() && (!parent || parent->GameObject().ActiveInHierarchy());
  if (nowActive != wasActive) {
    if (nowActive)
      go.Scene().ActivateHierarchy(go);
    else
      go.Scene().DeactivateHierarchy(go);
  }
}

int Transform::GetSiblingIndex() const {
  const auto& siblings = parent_ ? parent_->children_ : GameObject().Scene().Roots();
  auto it = std::find(siblings.begin(), siblings.end(), this);
  return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  // The order of roots is not changed here.
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  // Clamped after the removal, so the largest index is the last place: among 4 siblings, 9 becomes
  // 3.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Empty and "." parts stay on the same transform, so "./Body//Ball" finds the same as
    // "Body/Ball", and an empty path returns this one.
    if (name.empty() || name == ".") continue;
    const Transform* next = nullptr;
    for (const Transform* c : current->children_) {
      if (c->Name() == name) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Transform*>(current);
}

std::string Transform::PathFrom(const Transform& ancestor) const {
  std::string path;
  // Builds from this transform upwards and leaves the ancestor's own name out. If ancestor is not
  // above this one, the path starts at the root.
  for (const Transform* t = this; t && t != &ancestor; t = t->parent_)
    path = path.empty() ? t->Name() : t->Name() + "/" + path;
  return path;
}

}  // namespace Engine
