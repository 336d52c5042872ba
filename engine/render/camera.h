#pragma once
// Camera: a perspective view of the scene through the object's transform (looking along its
// forward axis, +z), over the whole screen.
//
//   fieldOfView (vertical, degrees), nearClipPlane, farClipPlane, backgroundColor, isMain
//   Camera::Main()         — the first enabled camera marked isMain, else the first enabled one
//   WorldToScreenPoint     — pixels from the bottom-left corner; z = depth along the view axis
//   ScreenToWorldPoint     — (x, y in pixels, z = depth) back to the world
//   WorldToViewportPoint / ViewportToWorldPoint — the same in 0..1 across the screen
//   WorldToCameraMatrix / ProjectionMatrix — what a GPU backend draws with
//
// The screen is engine/screen.h's, so a test that changes the resolution changes the aspect.

#include "engine/component.h"
#include "engine/math.h"
#include "engine/reflect.h"

namespace Engine {

class Camera : public Component {
 public:
  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  bool isMain = false;

  static Camera* Main();

  float Aspect() const;
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;

  Matrix4 WorldToCameraMatrix() const;
  // Left-handed view space to clip space, depth in -1..1 (OpenGL's convention).
  Matrix4 ProjectionMatrix() const;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(Fields<Camera>& f);
};

}  // namespace Engine
