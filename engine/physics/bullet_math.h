#pragma once
// Private to engine/physics: conversions between the engine's glm types and Bullet's, and the
// split of a placement matrix into what Bullet can move (a rigid pose) and what it cannot (a
// signed scale, which is baked into shapes instead).
//
// Mirrors (a section mirrored along x or z by a negative scale) stay on the axes whose scales
// are negative, in the object's own frame, which is also how Transform::Rotation() sees them: the
// rigid part is the transform's world rotation, so a mirrored level tilts about the world's axes
// and the pose changes smoothly while it moves.

#include <btBulletDynamicsCommon.h>

#include <cstdint>

#include "engine/math.h"

namespace Engine {
class Transform;

namespace PhysicsDetail {

inline btVector3 ToBt(const Vector3& v) {
  return btVector3(v.x, v.y, v.z);
}
inline Vector3 ToGlm(const btVector3& v) {
  return Vector3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quaternion& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quaternion ToGlm(const btQuaternion& q) {
  return Quaternion(q.w(), q.x(), q.y(), q.z());
}

// Game code parks objects at -1.7e38 for a frame; such placements never reach Bullet.
inline constexpr float kFarAway = 1e18f;

bool Usable(const Vector3& v);
bool Usable(const btTransform& t);

// pose × diag(scale) ≈ m (shear is dropped), with scale taking its signs from mirror (±1 per
// axis: the signs of the scales along the matrix's chain). False for non-finite, far-away or flat
// matrices.
bool Decompose(const Matrix4& m, const Vector3& mirror, btTransform& pose, Vector3& scale);

// The signs of the product of local scales from t up to (not including) stop.
Vector3 MirrorOf(const Transform& t, const Transform* stop);
inline Vector3 SignsOf(const Vector3& v) {
  return Vector3(v.x < 0 ? -1.0f : 1.0f, v.y < 0 ? -1.0f : 1.0f, v.z < 0 ? -1.0f : 1.0f);
}

Matrix4 LocalMatrix(const Transform& t);

// The product of local matrices from just below `ancestor` down to t (identity when t is the
// ancestor). False when ancestor is not above t.
bool ChainMatrix(const Transform& t, const Transform* ancestor, Matrix4& out);

// Changes whenever a local placement along the path from t up to (not including) stop changes,
// or the path itself changes (reparenting bumps the moved transform's version).
uint64_t PathSignature(const Transform* t, const Transform* stop);

// Places t so that its world matrix becomes pose × diag(scale), whatever its parents are.
void SetWorldPose(Transform& t, const btTransform& pose, const Vector3& scale);

inline bool SameScale(const Vector3& a, const Vector3& b) {
  const Vector3 d = glm::abs(a - b);
  const Vector3 m = glm::max(glm::abs(a), glm::abs(b));
  return d.x <= 1e-5f * m.x && d.y <= 1e-5f * m.y && d.z <= 1e-5f * m.z;
}

}  // namespace PhysicsDetail
}  // namespace Engine
