/*
 * Implements the rotation, vector and scalar helpers, taking degrees from callers and working in
 * radians inside. The functions keep no state; SmoothDamp hands its velocity back through a
 * reference. Larger steps build on smaller ones: RotateTowards measures with Angle and moves with
 * SlerpUnclamped, and MoveTowardsAngle combines DeltaAngle with the scalar MoveTowards. Small
 * thresholds replace divisions by nearly zero with a fixed result.
 */
#include "engine/math.h"

#include <algorithm>
#include <cmath>

namespace Engine::Math {

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  const float len = glm::length(axis);
  // Written as a negated test so that a NaN length also ends in the identity.
  if (!(len > 1e-6f)) return Identity();
  return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

float Angle(const Quaternion& a, const Quaternion& b) {
  // q and -q are the same rotation, hence the absolute value; the cap keeps rounding from pushing
  // acos out of its domain.
  const float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
  // The dot product is the cosine of half the angle, hence the factor 2. Rotations closer than
  // about 0.16 degrees read as exactly 0, which RotateTowards tests for.
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
  Quaternion b = bIn;
  float cosTheta = glm::dot(a, b);
  // Negating b keeps its rotation but picks the shorter way round.
  if (cosTheta < 0) {
    b = -b;
    cosTheta = -cosTheta;
  }
  // The sine used as divisor below is nearly zero here, so blend linearly and restore unit length
  // instead.
  if (cosTheta > 1.0f - 1e-6f) {
    const Quaternion q = a + t * (b - a);
    const float len2 = glm::dot(q, q);
    return len2 > 1e-12f ? q / std::sqrt(len2) : Identity();
  }
  const float angle = std::acos(cosTheta);
  const float s = std::sin(angle);
  return (std::sin((1.0f - t) * angle) * a + std::sin(t * angle) * b) / s;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  const float angle = Angle(from, to);
  // Snaps onto the target and keeps the division below away from zero.
  if (angle == 0.0f) return to;
  // With 90 degrees to go and maxDegrees 30, t is 1/3.
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Vector3 Normalized(const Vector3& v) {
  const float len = glm::length(v);
  return len > 1e-5f ? v / len : Vector3(0);
}

Vector2 Normalized(const Vector2& v) {
  const float len = glm::length(v);
  return len > 1e-5f ? v / len : Vector2(0);
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
  const Vector3 d = target - current;
  const float len = glm::length(d);
  // The zero test matters for a negative maxDistance, which would otherwise reach 0 / 0.
  if (len <= maxDistance || len == 0.0f) return target;
  return current + d / len * maxDistance;
}

Quaternion Euler(const Vector3& d) {
  const Quaternion qx = glm::angleAxis(d.x * kDeg2Rad, Vector3(1, 0, 0));
  const Quaternion qy = glm::angleAxis(d.y * kDeg2Rad, Vector3(0, 1, 0));
  const Quaternion qz = glm::angleAxis(d.z * kDeg2Rad, Vector3(0, 0, 1));
  return qy * qx * qz;
}

namespace {
float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  // fmod keeps the sign, so -30 becomes 330. A tiny negative value can round up to exactly 360,
  // which the next check turns into 0.
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
}  // namespace

Vector3 EulerAngles(const Quaternion& qIn) {
  // Rotation matrix of qy*qx*qz: m[1][2] (row 2, column 1 in math notation) = -sin(x).
  const Quaternion q = glm::normalize(qIn);
  const glm::mat3 m = glm::mat3_cast(q);
  // glm is column-major: m[col][row].
  const float sx = -m[2][1];
  float x, y, z;
  if (std::abs(sx) < 0.9999f) {
    x = std::asin(sx);
    // Both arguments carry the factor cos(x), which is positive in this branch and so cancels out;
    // the same holds for z.
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: put everything in y.
    x = sx > 0 ? kPi / 2 : -kPi / 2;
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

float Clamp(float v, float lo, float hi) {
  // The upper bound is applied last, so hi wins if the bounds are crossed.
  return std::min(std::max(v, lo), hi);
}
float Clamp01(float v) {
  return Clamp(v, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

float DeltaAngle(float current, float target) {
  // From 350 to 10 the remainder is -340, which the last correction turns into 20.
  float d = std::fmod(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float d = DeltaAngle(current, target);
  if (-maxDelta < d && d < maxDelta) return target;
  // Aims at current + d, not target, to go the short way; the result may leave 0..360. From 360
  // toward 20 in steps of 15 it gives 375, then the target itself once it is nearer than maxDelta.
  return MoveTowards(current, current + d, maxDelta);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
  // Game Programming Gems 4, "Critically Damped Ease-In/Ease-Out Smoothing".
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  const float originalTo = target;
  const float maxChange = maxSpeed * smoothTime;
  // Limits speed by pulling the target closer: at most maxSpeed * smoothTime away from current.
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // True when the step reached or passed the real target, from either side; it then stops there
  // with zero velocity. The dt test avoids 0 / 0.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    velocity = dt > 0 ? (output - originalTo) / dt : 0.0f;
  }
  return output;
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float dt, float maxSpeed) {
  // Each axis is damped separately, so maxSpeed limits each component, not the length of the
  // movement.
  return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, dt, maxSpeed),
          SmoothDamp(current.y, target.y, velocity.y, smoothTime, dt, maxSpeed),
          SmoothDamp(current.z, target.z, velocity.z, smoothTime, dt, maxSpeed)};
}

float SqrMagnitude(const Vector3& v) {
  return glm::dot(v, v);
}

}  // namespace Engine::Math
