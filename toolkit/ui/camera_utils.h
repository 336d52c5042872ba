#pragma once
// Frustum arithmetic for a perspective camera looking along +z.
//
//   GetFrustumHeightAtZ(camera, z)               — how tall the view is at depth z
//   GetFrustumWidthAtZ(camera, z)                — the same across, through the aspect ratio
//   GetCamZForFrustumWidthAtZ(camera, z, width)  — where the camera must stand, in front of z,
//                                                  for the view to be width wide at z
//   GetCamBounds(camera, z)                      — the world y of the view's top and bottom at z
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

  // The same arithmetic on plain numbers, for callers without a camera object.
  static float FrustumHeight(float cameraZ, float z, float fieldOfView);
  static float CamZForWidth(float cameraZ, float z, float width, float fieldOfView, float aspect);
};

}  // namespace Vorn::Toolkit
