#pragma once
// The player's only control: drag anywhere to tilt the current section's level body around the
// ball.
//
//   IInputsListener    — touch down, move, up and cancel, in screen pixels
//   InputController    — reads the first touch each frame and forwards it to the listener the
//                        game flow names for its state
//   JoystickController — a floating virtual joystick: a drag's deflection, at most 1, whose
//                        centre follows the finger once it is farther than the radius
//   RotatingLevel      — maps the deflection straight onto target tilt angles and, every physics
//                        step, turns its kinematic body toward them about the point under the
//                        ball; tilts back to flat when the finger is up

#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "gameflow/core_behaviour.h"

class CoreController;
class Player;

class IInputsListener {
 public:
  virtual ~IInputsListener() = default;
  virtual void InputDown(const Engine::Vector3& screenPosition) = 0;
  virtual void InputMove(const Engine::Vector3& screenPosition) = 0;
  virtual void InputUp() = 0;
  virtual void InputCancel() = 0;
};

class InputController : public Engine::Component {
 public:
  Engine::Ref<CoreController> core;

  void Update() override;

  static void Reflect(Engine::Fields<InputController>& f);

 private:
  bool downValid = false;
};

class JoystickController : public CoreBehaviour {
 public:
  float maxScreenRatio = 0.25f;

  const Engine::Vector2& LastMove() const { return lastMove; }
  const Engine::Vector2& RefMouse() const { return refMouse; }

  void ResetMove(const Engine::Vector3& screenPosition);
  Engine::Vector2 GetMove(const Engine::Vector3& screenPosition);

 private:
  Engine::Vector2 lastMove{0};
  Engine::Vector2 refMouse{0};
};

class RotatingLevel : public CoreBehaviour, public IInputsListener {
 public:
  Engine::Ref<Engine::Rigidbody> body;

  const Engine::Vector3& CurrentRotation() const { return currentRotation; }
  const Engine::Vector3& TargetRotation() const { return targetRotation; }
  bool Rotating() const { return rotating; }
  JoystickController* Joystick() const { return joystickController.Get(); }

  void Awake() override;
  void Setup(Player* player);
  void InputDown(const Engine::Vector3& screenPosition) override;
  void InputMove(const Engine::Vector3& screenPosition) override;
  void InputUp() override;
  void InputCancel() override {}
  void Rotate(const Engine::Vector2& dir);
  void FixedUpdate() override;
  void ApplyRotation();
  void RotateAround(const Engine::Vector3& pivotPoint, const Engine::Vector3& newRot);

  static void Reflect(Engine::Fields<RotatingLevel>& f) { f.Field("body", &RotatingLevel::body); }

 private:
  const RotatingLevelDef* Settings() const;

  Engine::Ref<JoystickController> joystickController;
  Engine::Ref<Player> playerToRotateAround;
  Engine::Vector3 currentRotation{0};
  Engine::Vector3 startRotation{0};
  Engine::Vector3 targetRotation{0};
  bool rotating = false;
};
