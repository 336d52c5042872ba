/*
 * Works out visible sizes and camera placements from the tangent of half the vertical field of
 * view. The functions that take a camera read its position, field of view and aspect, and pass
 * them down to the plain-number ones. The ground functions work in angles below the horizon
 * instead, and HeightForGroundWidth inverts GroundWidthAtRow by scaling. Nothing is kept between
 * calls.
 */
#include "toolkit/ui/camera_utils.h"

#include <cmath>
#include <limits>

#include "engine/render/camera.h"
#include "engine/transform.h"

namespace Vorn::Toolkit {

float CameraUtils::FrustumHeight(float cameraZ, float z, float fieldOfView) {
  return std::abs(cameraZ - z) * 2.0f * std::tan(fieldOfView * 0.5f * kDegToRad);
}

float CameraUtils::CamZForWidth(float cameraZ, float z, float width, float fieldOfView, float aspect) {
  // The negative factor puts the camera on the low-z side of z: width 20 at z 0 with a 90 degree
  // field and aspect 1 gives -2, hence z -10.
  const float divisor = std::tan(fieldOfView * 0.5f * kDegToRad) * -2.0f * aspect;
  // The negated comparison also sends a NaN divisor to the fallback.
  if (!(std::abs(divisor) > 1e-6f) || !std::isfinite(divisor)) return cameraZ;
  return z + width / divisor;
}

float CameraUtils::GetFrustumHeightAtZ(const Engine::Camera& camera, float z) {
  return FrustumHeight(camera.Transform().Position().z, z, camera.fieldOfView);
}

float CameraUtils::GetFrustumWidthAtZ(const Engine::Camera& camera, float z) {
  return GetFrustumHeightAtZ(camera, z) * camera.Aspect();
}

float CameraUtils::GetCamZForFrustumWidthAtZ(const Engine::Camera& camera, float z, float width) {
  return CamZForWidth(camera.Transform().Position().z, z, width, camera.fieldOfView, camera.Aspect());
}

CamBounds CameraUtils::GetCamBounds(const Engine::Camera& camera, float z) {
  const float h = GetFrustumHeightAtZ(camera, z);
  const float y = camera.Transform().Position().y;
  return CamBounds{y + h * 0.5f, y - h * 0.5f};
}

float CameraUtils::RowDepression(float pitch, float fieldOfView, float row) {
  // Rows are evenly spaced on the screen but not in angle, hence the arctangent: with a 90 degree
  // field, row 0.5 lies 26.6 degrees off the axis, not 22.5.
  const float offset = std::atan(row * std::tan(fieldOfView * 0.5f * kDegToRad));
  return pitch - offset / kDegToRad;
}

float CameraUtils::GroundAheadAtRow(float height, float pitch, float fieldOfView, float row) {
  const float depression = RowDepression(pitch, fieldOfView, row) * kDegToRad;
  if (!(depression > 1e-4f)) return std::numeric_limits<float>::infinity();
  return height / std::tan(depression);
}

// The view's width at a row grows with the ray's depth along the camera's axis, not with its
// length: depth = (length of the ray to the ground) × cos(angle off the axis).
float CameraUtils::GroundWidthAtRow(float height, float pitch, float fieldOfView, float aspect, float row) {
  const float halfTan = std::tan(fieldOfView * 0.5f * kDegToRad);
  const float offset = std::atan(row * halfTan);
  const float depression = pitch * kDegToRad - offset;
  if (!(depression > 1e-4f)) return std::numeric_limits<float>::infinity();
  const float depth = height / std::sin(depression) * std::cos(offset);
  return 2.0f * depth * halfTan * aspect;
}

float CameraUtils::HeightForGroundWidth(float width, float pitch, float fieldOfView, float aspect,
                                        float row) {
  // Ground width is proportional to height, so one measurement at height 1 is enough: if that
  // gives 2.83, a width of 20 needs a height of about 7.07.
  const float atUnitHeight = GroundWidthAtRow(1.0f, pitch, fieldOfView, aspect, row);
  // A row at or above the horizon measures as infinity and ends here as height 0.
  if (!(atUnitHeight > 1e-6f) || !std::isfinite(atUnitHeight)) return 0.0f;
  return width / atUnitHeight;
}

}  // namespace Vorn::Toolkit
