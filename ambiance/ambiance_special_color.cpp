/*
 * Fetches a shared material by id from the scene's ambiance controller and puts it into one
 * renderer slot, at start if autoApply is set and again whenever Apply is called.
 */
#include "ambiance/ambiance_special_color.h"

#include <string>
#include <vector>

#include "ambiance/ambiance_controller.h"
#include "engine/render/mesh_renderer.h"

namespace Ambiance {

void AmbianceSpecialBase::OnStart() {
  if (autoApply) Apply();
}

void AmbianceSpecialColor::Apply() {
  // Recorded ahead of the early returns, so an attempt that finds no renderer or controller still
  // counts.
  appliedId_ = id;
  ++applyCount_;
  auto* renderer = GameObject().GetComponent<Engine::MeshRenderer>();
  if (!renderer) return;
  AmbianceController* controller = AmbianceController::Instance();
  if (!controller) return;
  Engine::Material* material = controller->GetSpecialMat(id, allowFlip);
  if (!material) {
    Engine::Log::Error("AmbianceSpecialColor failed to find special material id " + id, this);
    return;
  }
  if (!renderer->SetSharedMaterialAt(matIdx, material)) {
    // Slots count from zero: matIdx 2 on a two-material renderer fails and logs a max index of 1.
    Engine::Log::Error("AmbianceSpecialColor failed to set material at index " + std::to_string(matIdx) +
                           ", renderer max index is " + std::to_string(renderer->MaterialCount() - 1),
                       this);
  }
}

}  // namespace Ambiance
