/*
 * Carries placements between engine transforms and Bullet in both directions. On the way in, a
 * matrix is split into a rigid pose and a signed scale; on the way out, a pose and scale become a
 * local position and rotation again. Both directions divide the columns by signed scales before
 * rebuilding the rotation, which keeps mirrors in the scale.
 */
#include "engine/physics/bullet_math.h"

#include <cmath>

#include "engine/transform.h"

namespace Engine::PhysicsDetail {
namespace {

bool Finite(float v) {
  return std::isfinite(v);
}

// Gram-Schmidt on the first two columns. The third comes from their cross product and r[2] is not
// read, so shear or a reflection there cannot make the rotation improper.
glm::mat3 Orthonormal(const glm::mat3& r) {
  glm::mat3 o;
  o[0] = glm::normalize(r[0]);
  o[1] = glm::normalize(r[1] - glm::dot(o[0], r[1]) * o[0]);
  o[2] = glm::cross(o[0], o[1]);
  return o;
}

}  // namespace

bool Usable(const Vector3& v) {
  return Finite(v.x) && Finite(v.y) && Finite(v.z) && std::fabs(v.x) <= kFarAway &&
         std::fabs(v.y) <= kFarAway && std::fabs(v.z) <= kFarAway;
}

bool Usable(const btTransform& t) {
  const btQuaternion q = t.getRotation();
  return Usable(ToGlm(t.getOrigin())) && Finite(q.x()) && Finite(q.y()) && Finite(q.z()) && Finite(q.w());
}

bool Decompose(const Matrix4& m, const Vector3& mirror, btTransform& pose, Vector3& scale) {
  const Vector3 c0(m[0]), c1(m[1]), c2(m[2]), t(m[3]);
  if (!Usable(t) || !Usable(c0) || !Usable(c1) || !Usable(c2)) return false;
  Vector3 s(glm::length(c0), glm::length(c1), glm::length(c2));
  constexpr float kFlat = 1e-9f;
  // Keeps the divisions below away from zero. The lengths need their own range check: three
  // components of 1e18 each pass, yet their column is about 1.7e18 long.
  if (!(s.x > kFlat && s.y > kFlat && s.z > kFlat) || !Usable(s)) return false;
  s *= mirror;
  // An odd number of mirrors is what makes the determinant negative; if rounding disagrees,
  // keep the rotation proper anyway.
  if ((glm::dot(glm::cross(c0, c1), c2) < 0) != (s.x * s.y * s.z < 0)) s.x = -s.x;
  // With c0 = (-2, 0, 0) and mirror.x = -1, s.x is -2 and the column becomes (1, 0, 0): no
  // rotation, where dividing by +2 would leave a flipped axis.
  const glm::mat3 r = Orthonormal(glm::mat3(c0 / s.x, c1 / s.y, c2 / s.z));
  const Quaternion q = glm::normalize(glm::quat_cast(r));
  if (!Finite(q.x) || !Finite(q.y) || !Finite(q.z) || !Finite(q.w)) return false;
  pose.setOrigin(ToBt(t));
  pose.setRotation(ToBt(q));
  scale = s;
  return true;
}

Vector3 MirrorOf(const Transform& t, const Transform* stop) {
  Vector3 signs(1.0f);
  for (const Transform* at = &t; at && at != stop; at = at->Parent()) signs *= SignsOf(at->LocalScale());
  return signs;
}

Matrix4 LocalMatrix(const Transform& t) {
  Matrix4 m = glm::mat4_cast(t.LocalRotation());
  const Vector3& s = t.LocalScale();
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = Vector4(t.LocalPosition(), 1.0f);
  return m;
}

bool ChainMatrix(const Transform& t, const Transform* ancestor, Matrix4& out) {
  out = Matrix4(1.0f);
  // A null ancestor equals the parent of the root, so the product then runs up to world space.
  // With any other ancestor, reaching null means failure, and out holds a partial product.
  for (const Transform* at = &t; at != ancestor; at = at->Parent()) {
    if (!at) return false;
    out = LocalMatrix(*at) * out;
  }
  return true;
}

uint64_t PathSignature(const Transform* t, const Transform* stop) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (; t && t != stop; t = t->Parent()) {
    h ^= static_cast<uint64_t>(t->LocalVersion()) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h *= 0x100000001b3ull;
    h ^= static_cast<uint64_t>(reinterpret_cast<uintptr_t>(t));
    h *= 0x100000001b3ull;
  }
  return h;
}

void SetWorldPose(Transform& t, const btTransform& pose, const Vector3& scale) {
  Matrix4 world = glm::mat4_cast(ToGlm(pose.getRotation()));
  world[0] *= scale.x;
  world[1] *= scale.y;
  world[2] *= scale.z;
  world[3] = Vector4(ToGlm(pose.getOrigin()), 1.0f);
  const Matrix4 local = t.Parent() ? t.Parent()->WorldToLocalMatrix() * world : world;
  const Vector3& ls = t.LocalScale();
  // The division below needs non-zero scales; a transform flattened on an axis keeps its old
  // placement.
  if (ls.x == 0 || ls.y == 0 || ls.z == 0) return;
  const glm::mat3 r =
      Orthonormal(glm::mat3(Vector3(local[0]) / ls.x, Vector3(local[1]) / ls.y, Vector3(local[2]) / ls.z));
  const Vector3 position(local[3]);
  if (!Usable(position)) return;
  t.SetLocalPositionAndRotation(position, glm::quat_cast(r));
}

}  // namespace Engine::PhysicsDetail
