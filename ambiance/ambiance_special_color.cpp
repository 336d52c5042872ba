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
  appliedId_ = id;
  ++applyCount_;
  auto* renderer = GetComponent<Engine::MeshRenderer>();
  if (!renderer) return;
  AmbianceController* controller = AmbianceController::Instance();
  if (!controller) return;
  Engine::Material* material = controller->GetSpecialMat(id, allowFlip);
  if (!material) {
    Engine::Log::Error("AmbianceSpecialColor failed to find special material id " + id, this);
    return;
  }
  std::vector<Engine::Material*> materials = renderer->SharedMaterials();
  if (matIdx < 0 || matIdx >= static_cast<int32_t>(materials.size())) {
    Engine::Log::Error("AmbianceSpecialColor failed to set material at index " +
                           std::to_string(matIdx) + ", renderer max index is " +
                           std::to_string(static_cast<int32_t>(materials.size()) - 1),
                       this);
    return;
  }
  materials[static_cast<std::size_t>(matIdx)] = material;
  renderer->SetSharedMaterials(materials);
}

}  // namespace Ambiance
