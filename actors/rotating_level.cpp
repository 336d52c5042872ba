/*
 * Turns a finger drag into a tilt of the level body around the ball. Touch events are read once a
 * frame and passed to the game flow's current listener; when that is a RotatingLevel, its joystick
 * turns the finger position into a deflection and Rotate turns that into targetRotation. The body
 * moves later, in FixedUpdate, where currentRotation chases the target at a limited speed. Setup
 * must supply the player before the body can turn, since the ball gives the pivot.
 */
#include "actors/rotating_level.h"

#include <algorithm>

#include "actors/player.h"
#include "engine/input.h"
#include "engine/screen.h"
#include "gameflow/core_controller.h"
#include "toolkit/ui/ui_utils.h"

using Engine::Vector2;
using Engine::Vector3;
namespace Math = Engine::Math;

// ---- InputController ---------------------------------------------------------------------------

void InputController::Reflect(Engine::Fields<InputController>& f) {
  f.Field("core", &InputController::core);
}

// downValid marks a drag that began off blocking UI. A touch that starts on a blocked spot sends
// no down, and its moves and release are dropped too unless a drag was already under way.
void InputController::Update() {
  const bool hasTouch = Engine::Input::TouchCount() > 0;
  const Engine::Touch touch = hasTouch ? Engine::Input::GetTouch(0) : Engine::Touch{};
  const Vector3 p = hasTouch ? Vector3(touch.position.x, touch.position.y, 0) : Vector3(0);
  // Looked up anew for each event, so when the game flow changes state during a drag, the rest of
  // it goes to the new listener, or nowhere if there is none.
  auto listener = [this]() -> IInputsListener* { return core ? core->GetCurrentInputsListener() : nullptr; };
  if (hasTouch && touch.phase == Engine::TouchPhase::Began &&
      !Vorn::Toolkit::UI::UIUtils::IsInputBlocked(p)) {
    if (IInputsListener* l = listener()) l->InputDown(p);
    downValid = true;
  } else if (downValid && hasTouch) {
    if (touch.phase == Engine::TouchPhase::Moved || touch.phase == Engine::TouchPhase::Stationary) {
      if (IInputsListener* l = listener()) l->InputMove(p);
    } else if (touch.phase == Engine::TouchPhase::Ended) {
      downValid = false;
      if (IInputsListener* l = listener()) l->InputUp();
    }
  }
}

// ---- JoystickController ------------------------------------------------------------------------

void JoystickController::ResetMove(const Vector3& screenPosition) {
  refMouse = {screenPosition.x, screenPosition.y};
  lastMove = {0, 0};
}

// On a screen 1000 pixels high with maxScreenRatio 0.25 the radius is 250. A drag 125 pixels right
// gives (0.5, 0). At 400 pixels the result is (1, 0) and the centre moves to 150, so turning back
// reduces the deflection at once instead of after 150 idle pixels.
Vector2 JoystickController::GetMove(const Vector3& screenPosition) {
  const Vector2 p(screenPosition.x, screenPosition.y);
  const Vector2 d = p - refMouse;
  const float m = glm::length(d);
  const float radius = maxScreenRatio * static_cast<float>(Engine::Screen::Height());
  const Vector2 dir = Math::Normalized(d);
  if (m > radius) refMouse = p - dir * radius;
  // A zero radius would divide by zero, so it counts as full deflection.
  const Vector2 move = dir * (radius > 0 ? Math::Clamp01(m / radius) : 1.0f);
  lastMove = move;
  return move;
}

// ---- RotatingLevel -----------------------------------------------------------------------------

const RotatingLevelDef* RotatingLevel::Settings() const {
  const ::CoreDef* def = CoreDef();
  return def ? &def->rotatingLevel : nullptr;
}

void RotatingLevel::Awake() {
  auto& joystick = GameObject().AddComponent<JoystickController>();
  joystickController = &joystick;
  if (const RotatingLevelDef* s = Settings()) joystick.maxScreenRatio = s->inputsSensibility;
}

void RotatingLevel::Setup(Player* player) {
  playerToRotateAround = player;
}

void RotatingLevel::InputDown(const Vector3& screenPosition) {
  if (joystickController) joystickController->ResetMove(screenPosition);
  startRotation = currentRotation;
}

void RotatingLevel::InputMove(const Vector3& screenPosition) {
  if (!joystickController) return;
  const Vector2 move = joystickController->GetMove(screenPosition);
  // The sign flip makes a drag to the right a negative z angle.
  Rotate({-move.x, move.y});
}

void RotatingLevel::InputUp() {
  rotating = false;
}

void RotatingLevel::Rotate(const Vector2& dir) {
  rotating = true;
  const RotatingLevelDef* s = Settings();
  const Vector2 max = s ? s->maxRotation : Vector2(0);
  // Vertical drag tilts about x and horizontal drag about z, while y stays as it was at touch
  // down. With maxRotation (20, 30), a move of (0.6, 0.8) arrives as (-0.6, 0.8) and gives x 16
  // and z -18.
  targetRotation = {Math::Clamp(max.x * dir.y, -max.x, max.x), startRotation.y,
                    Math::Clamp(max.y * dir.x, -max.y, max.y)};
}

void RotatingLevel::FixedUpdate() {
  Player* player = playerToRotateAround.Get();
  // A win lets go of the level even while the finger is still down.
  if (player && player->winHandler && player->winHandler->Won() && rotating) rotating = false;
  const RotatingLevelDef* s = Settings();
  const float dt = Engine::Time::DeltaTime();
  // The target is set just one return step away, and ApplyRotation then limits that step again, so
  // the slower of comeBackSpeed and maxRotationSpeed sets the pace. With comeBackSpeed at zero the
  // level goes on to its last target and stays there.
  if (s && s->comeBackSpeed > 0 && !rotating && Math::SqrMagnitude(currentRotation) >= 1e-10f)
    targetRotation = Math::MoveTowards(currentRotation, Vector3(0), s->comeBackSpeed * dt);
  ApplyRotation();
}

void RotatingLevel::ApplyRotation() {
  Player* player = playerToRotateAround.Get();
  // Death freezes the tilt where it is, including the return to flat.
  if (player && player->deathHandler && player->deathHandler->Dead()) return;
  const RotatingLevelDef* s = Settings();
  const float maxStep = (s ? s->maxRotationSpeed : 0.0f) * Engine::Time::DeltaTime();
  currentRotation = Math::MoveTowards(currentRotation, targetRotation, maxStep);
  if (!player) return;
  const Engine::Transform& pt = player->Transform();
  // The ball's lowest point, taking its mesh as one unit in diameter.
  const Vector3 pivot = pt.Position() - Vector3(0, pt.LocalScale().y * 0.5f, 0);
  RotateAround(pivot, currentRotation);
}

void RotatingLevel::RotateAround(const Vector3& pivotPoint, const Vector3& newRot) {
  if (!body) return;
  const Engine::Transform& bt = body->Transform();
  const Engine::Quaternion target = Math::Euler(newRot);
  // The turn still missing from the body's present rotation. Applying it to the offset from the
  // pivot as well keeps the level's point under the ball in place; rotation alone would swing the
  // floor away from it.
  const Engine::Quaternion q = target * glm::inverse(bt.Rotation());
  const Vector3 position = pivotPoint + q * (bt.Position() - pivotPoint);
  body->MovePosition(position);
  body->MoveRotation(target);
}
