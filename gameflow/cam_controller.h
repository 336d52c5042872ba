#pragma once
// CamController: the follow camera rig. It follows the ball with a critically damped spring,
// freezes where it is when the ball dies, and after a win glides to frame the level body.
// The framing animations hang off the triggers "Reset" (each new game) and "Win".

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "gameflow/core_behaviour.h"
#include "gameflow/section_framing.h"

class Player;
class Section;

class CamController : public CoreBehaviour {
 public:
  // The rig's camera, for whoever needs the lens; the rig moves itself, never the camera.
  Engine::Ref<Engine::Camera> cam;
  float smoothTime = 0.2f;
  float winSmoothTime = 0.2f;
  Engine::Ref<Engine::Animator> anim;
  bool fixedY = false;
  // The lens work under the rig: fits the section to the screen once the rig has moved.
  Engine::Ref<SectionFraming> framing;

  void Setup(Player* followTarget, Section* section);
  void Win();
  void LateUpdate() override;

  bool Winning() const { return win; }

  static void Reflect(Engine::Fields<CamController>& f) {
    f.Field("cam", &CamController::cam)
        .Field("smoothTime", &CamController::smoothTime)
        .Field("winSmoothTime", &CamController::winSmoothTime)
        .Field("anim", &CamController::anim)
        .Field("fixedY", &CamController::fixedY)
        .Field("framing", &CamController::framing);
  }

 private:
  Engine::Ref<Player> followTarget;
  Engine::Ref<Section> section;
  Engine::Vector3 posVelocity{0};
  bool win = false;
};
