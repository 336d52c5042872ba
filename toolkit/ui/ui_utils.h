#pragma once
// Screen and UI helpers the gameplay and the screens rely on.
//
//   IsInputBlocked(screenPosition) — true when a UI hit under the point, front to back, is on an
//     object carrying a Button or a UIInputBlocker (the object itself, not its parents): a touch
//     starting there is the UI's, not the level's. False without an event system.
//   AlignToWorldPosition(world, element) — moves a UI element of a screen-space canvas over a
//     world point seen by the main camera. A point behind the camera, no camera, no canvas or
//     a canvas without a usable scale leaves the element where it was.
//   AlignToWorldObject(target, element) — the same with the transform's world position.
//
// The element's parent is assumed not to be rotated or scaled relative to the canvas.

#include "engine/math.h"

namespace Engine {
class RectTransform;
class Transform;
}  // namespace Engine

namespace Vorn::Toolkit::UI {

class UIUtils {
 public:
  static bool IsInputBlocked(const Engine::Vector2& screenPosition);
  static bool IsInputBlocked(const Engine::Vector3& screenPosition) {
    return IsInputBlocked(Engine::Vector2(screenPosition.x, screenPosition.y));
  }

  static void AlignToWorldPosition(const Engine::Vector3& world, Engine::RectTransform& element);
  static void AlignToWorldObject(const Engine::Transform& target, Engine::RectTransform& element);
};

}  // namespace Vorn::Toolkit::UI
