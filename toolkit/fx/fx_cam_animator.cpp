/*
 * Looks up the main camera on each call and keeps no reference, so a change of main camera needs
 * no update here.
 */
#include "toolkit/fx/fx_cam_animator.h"

#include "engine/render/camera.h"

namespace Vorn::Toolkit {

FXCamAnimator* FXCamAnimator::OnMainCamera() {
  Engine::Camera* camera = Engine::Camera::Main();
  return camera ? camera->GetComponent<FXCamAnimator>() : nullptr;
}

void FXCamAnimator::Trigger(std::string_view name) {
  if (Engine::Animator* a = animator.Get()) a->SetTrigger(name);
}

}  // namespace Vorn::Toolkit
