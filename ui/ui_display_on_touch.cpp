/*
 * Reads the first touch each frame, moves the hand to it while it is held, and tells the animator
 * when that state differs from isShown, the last one sent. MoveHandTo converts screen pixels into
 * the parent's local units before placing the hand.
 */
#include "ui/ui_display_on_touch.h"

#include "engine/input.h"
#include "engine/ui/rect_transform.h"

namespace {

bool PrimaryPointerHeld(Engine::Vector2& position) {
  if (Engine::Input::TouchCount() == 0) return false;
  const Engine::Touch touch = Engine::Input::GetTouch(0);
  if (touch.phase == Engine::TouchPhase::Ended || touch.phase == Engine::TouchPhase::Canceled) return false;
  position = touch.position;
  return true;
}

}  // namespace

void UIDisplayOnTouch::Start() {
  isShown = false;
  if (humanHandAnim) humanHandAnim->SetBool("IsVisible", false);
}

void UIDisplayOnTouch::Update() {
  bool pressed = false;
  // With the tuning off, pressed stays false, so a hand already shown is hidden on the next
  // update.
  if (CoreDef && CoreDef->showHumanHand) {
    Engine::Vector2 position{0, 0};
    pressed = PrimaryPointerHeld(position);
    if (pressed) MoveHandTo(position);
  }
  if (pressed != isShown) {
    if (humanHandAnim) humanHandAnim->SetBool("IsVisible", pressed);
    isShown = pressed;
  }
}

void UIDisplayOnTouch::MoveHandTo(Engine::Vector2 screenPosition) {
  auto* hand = humanHandAnim ? humanHandAnim->GetComponent<Engine::RectTransform>() : nullptr;
  if (!hand) return;
  const Engine::Transform* parentTransform = hand->Transform().Parent();
  const auto* parent =
      parentTransform ? parentTransform->GameObject().GetComponent<Engine::RectTransform>() : nullptr;
  if (!parent) {
    // Laid out against the screen itself, one unit a pixel.
    hand->SetLocalPosition(screenPosition);
    return;
  }
  // The parent's units are an axis-aligned scale of the screen's: two points give the mapping.
  const Engine::Vector2 origin = parent->LocalToScreen({0, 0});
  // If local (0, 0) maps to (100, 50) and (1, 1) to (102, 52), a unit is 2 pixels and a touch at
  // (300, 250) lands at (100, 100).
  const Engine::Vector2 unit = parent->LocalToScreen({1, 1}) - origin;
  // A parent scaled to zero gives no mapping to divide by, so the hand stays where it was.
  if (unit.x == 0 || unit.y == 0) return;
  hand->SetLocalPosition((screenPosition - origin) / unit);
}
