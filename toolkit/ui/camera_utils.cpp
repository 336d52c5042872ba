#include "toolkit/ui/camera_utils.h"

#include <cmath>

#include "engine/render/camera.h"
#include "engine/transform.h"

namespace Vorn::Toolkit {

float CameraUtils::FrustumHeight(float cameraZ, float z, float fieldOfView) {
  return std::abs(cameraZ - z) * 2.0f * std::tan(fieldOfView * 0.5f * kDegToRad);
}

float CameraUtils::CamZForWidth(float cameraZ, float z, float width, float fieldOfView, float aspect) {
  const float divisor = std::tan(fieldOfView * 0.5f * kDegToRad) * -2.0f * aspect;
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

}  // namespace Vorn::Toolkit
