#pragma once
// Frustum arithmetic for a perspective camera looking along +z.
//
//   GetFrustumHeightAtZ(camera, z)               — how tall the view is at depth z
//   GetFrustumWidthAtZ(camera, z)                — the same across, through the aspect ratio
//   GetCamZForFrustumWidthAtZ(camera, z, width)  — where the camera must stand, in front of z,
//                                                  for the view to be width wide at z
//   GetCamBounds(camera, z)                      — the world y of the view's top and bottom at z
//
// For a camera pitched down over flat ground (rows run from -1 at the bottom of the screen to
// +1 at the top):
//
//   RowDepression(pitch, fieldOfView, row)              — how far below the horizon, in degrees,
//                                                         the ray through that row points
//   GroundAheadAtRow(height, pitch, fieldOfView, row)   — where that ray meets the ground, ahead
//                                                         of the point under the camera
//   GroundWidthAtRow(height, pitch, fieldOfView, aspect, row) — how wide the view is there
//   HeightForGroundWidth(width, pitch, fieldOfView, aspect, row) — the height at which the view
//                                                         is width wide at that row
//
// A ray at or above the horizon never meets the ground: GroundAheadAtRow answers infinity.
//
// Designers set the field of view and the screen sets the aspect: a field of view of 0 (or
// 180) or a zero aspect has no such camera position, so GetCamZForFrustumWidthAtZ then answers
// the camera's own z instead of dividing by zero.

#include "engine/math.h"

namespace Engine {
class Camera;
}

namespace Vorn::Toolkit {

struct CamBounds {
  float top = 0;
  float bottom = 0;
};

class CameraUtils {
 public:
  static constexpr float kDegToRad = 0.017453292f;

  static float GetFrustumHeightAtZ(const Engine::Camera& camera, float z);
  static float GetFrustumWidthAtZ(const Engine::Camera& camera, float z);
  static float GetCamZForFrustumWidthAtZ(const Engine::Camera& camera, float z, float width);
  static CamBounds GetCamBounds(const Engine::Camera& camera, float z);

  static float RowDepression(float pitch, float fieldOfView, float row);
  static float GroundAheadAtRow(float height, float pitch, float fieldOfView, float row);
  static float GroundWidthAtRow(float height, float pitch, float fieldOfView, float aspect, float row);
  static float HeightForGroundWidth(float width, float pitch, float fieldOfView, float aspect, float row);

  // The same arithmetic on plain numbers, for callers without a camera object.
  static float FrustumHeight(float cameraZ, float z, float fieldOfView);
  static float CamZForWidth(float cameraZ, float z, float width, float fieldOfView, float aspect);
};

}  // namespace Vorn::Toolkit
