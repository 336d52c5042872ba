#pragma once
// Vectors, rotations and colours, on glm.
//
// Conventions: y is up, the world is left-handed (x right, z forward), angles are in degrees at
// every public interface. Euler angles (x, y, z) rotate about z first, then x, then y, all about
// the parent's axes: q = qy * qx * qz.

#include <algorithm>
#include <cmath>

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  bool operator==(const Color&) const = default;
  static Color White() { return {1, 1, 1, 1}; }
  static Color Black() { return {0, 0, 0, 1}; }
  static Color Clear() { return {0, 0, 0, 0}; }
};

namespace Math {
inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

inline Quaternion Identity() {
  return Quaternion(1, 0, 0, 0);
}
Quaternion Euler(const Vector3& degrees);
Vector3 EulerAngles(const Quaternion& q);  // inverse of Euler, each angle in [0, 360)
// A zero axis gives the identity, as a rotation about no axis should.
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Angle in degrees between two rotations.
float Angle(const Quaternion& a, const Quaternion& b);
// Turns from toward to by at most maxDegrees.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
// Spherical interpolation along the shortest arc; t outside 0..1 extrapolates.
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
// Normalised, or the zero vector when shorter than 1e-5.
Vector3 Normalized(const Vector3& v);
Vector2 Normalized(const Vector2& v);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);

float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
// Shortest signed difference of two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
float MoveTowardsAngle(float current, float target, float maxDelta);
// Critically damped spring toward target; velocity is carried between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float deltaTime, float maxSpeed = 1e30f);
float SqrMagnitude(const Vector3& v);
// The longest of a placement's three axes: how much it scales a bounding sphere at most. Inline:
// the renderer asks it for every drawn copy of a crowd.
inline float LargestScale(const Matrix4& m) {
  const auto lengthSquared = [](const Vector4& axis) { return glm::dot(Vector3(axis), Vector3(axis)); };
  return std::sqrt(std::max({lengthSquared(m[0]), lengthSquared(m[1]), lengthSquared(m[2])}));
}
// The sign of a placement's determinant: -1 mirrored, 1 not, 0 flattened. A product's is the
// product of its factors'.
inline float Handedness(const Matrix4& m) {
  const float det = glm::determinant(glm::mat3(m));
  return det < 0 ? -1.0f : (det > 0 ? 1.0f : 0.0f);
}
}  // namespace Math

}  // namespace Engine
