/*
 * Converts points between world, viewport and pixel coordinates, builds the view and projection
 * matrices, and picks the scene's main camera. World points pass through viewport space on the way
 * to pixels and back, so the perspective maths sits in one pair of opposite methods. OnEnable and
 * OnDisable maintain the camera list in the scene's render registry, which Main searches in order.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/render_registry.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/transform.h"

namespace Engine {
namespace {

// A camera at a point of the view axis would divide by zero; this keeps the maths finite.
constexpr float kMinDepth = 1e-6f;

}  // namespace

Camera* Camera::Main() {
  Engine::Scene* scene = Engine::Scene::Current();
  if (!scene) return nullptr;
  // OnEnable appends to this list, so when no camera has isMain set, the earliest enabled one
  // still listed is returned.
  const auto& cameras = detail::RenderRegistryOf(*scene).cameras;
  for (Camera* c : cameras)
    if (c->isMain) return c;
  return cameras.empty() ? nullptr : cameras.front();
}

float Camera::Aspect() const {
  return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Engine::Transform& t = Transform();
  // Undoes the camera's position first, then its rotation; scale is left out, as in
  // WorldToCameraMatrix.
  const Vector3 local = glm::inverse(t.Rotation()) * (world - t.Position());
  const float tanHalf = std::tan(fieldOfView * Math::kDeg2Rad * 0.5f);
  float depth = local.z;
  if (std::fabs(depth) < kMinDepth) depth = depth < 0 ? -kMinDepth : kMinDepth;
  const float nx = local.x / (depth * tanHalf * Aspect());
  const float ny = local.y / (depth * tanHalf);
  // Maps -1..1 to 0..1. With fieldOfView 60, tanHalf is about 0.577, so a point 10 ahead and 5.77
  // up gives ny = 1 and viewport y = 1. The returned z is the true depth, not the clamped one, and
  // is negative behind the camera.
  return {(nx + 1) * 0.5f, (ny + 1) * 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  const float tanHalf = std::tan(fieldOfView * Math::kDeg2Rad * 0.5f);
  // At depth 0 the x and y terms are multiplied away, and the result is the camera's own position.
  const float depth = viewport.z;
  const Vector3 local{(viewport.x * 2 - 1) * depth * tanHalf * Aspect(),
                      (viewport.y * 2 - 1) * depth * tanHalf, depth};
  const Engine::Transform& t = Transform();
  return t.Position() + t.Rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
  return {screen.x / static_cast<float>(Screen::Width()), screen.y / static_cast<float>(Screen::Height()),
          screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
  return {viewport.x * static_cast<float>(Screen::Width()), viewport.y * static_cast<float>(Screen::Height()),
          viewport.z};
}

Matrix4 Camera::WorldToCameraMatrix() const {
  // Rotation and position only: a scaled camera object must not squash the picture.
  const Engine::Transform& t = Transform();
  const Matrix4 cameraToWorld = glm::translate(Matrix4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
  return glm::inverse(cameraToWorld);
}

Matrix4 Camera::ProjectionMatrix() const {
  const float nearPlane = std::max(nearClipPlane, 1e-4f);
  // Keeps far beyond near, since the projection divides by their difference: near 0.3 with far 0.1
  // gives a far plane of 0.3003.
  const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
  return glm::perspectiveLH_NO(fieldOfView * Math::kDeg2Rad, Aspect(), nearPlane, farPlane);
}

void Camera::OnEnable() {
  auto& cameras = detail::RenderRegistryOf(Scene()).cameras;
  // The search keeps a repeated enable from listing the camera twice.
  if (std::find(cameras.begin(), cameras.end(), this) == cameras.end()) cameras.push_back(this);
}

void Camera::OnDisable() {
  auto& cameras = detail::RenderRegistryOf(Scene()).cameras;
  cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

void Camera::Reflect(Fields<Camera>& f) {
  f.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("isMain", &Camera::isMain);
}

}  // namespace Engine
