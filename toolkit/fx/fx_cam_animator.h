#pragma once
// FXCamAnimator: the main camera's relay for effects that move the camera (a shake at the
// player's death). Effects name a trigger; the camera's animator decides what it looks like.
//
//   Trigger(name) — sets that trigger on animator; nothing when animator is empty

#include <string_view>

#include "engine/animator.h"
#include "engine/engine.h"

namespace Vorn::Toolkit {

class FXCamAnimator : public Engine::Component {
 public:
  Engine::Ref<Engine::Animator> animator;

  // The relay of the main camera, or null when the camera has none (or there is no camera).
  static FXCamAnimator* OnMainCamera();

  void Trigger(std::string_view name);

  static void Reflect(Engine::Fields<FXCamAnimator>& f) { f.Field("animator", &FXCamAnimator::animator); }
};

}  // namespace Vorn::Toolkit
