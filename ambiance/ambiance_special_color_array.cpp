/*
 * Replaces several renderer slots in one pass, using shared materials looked up by id from the
 * controller.
 */
#include "ambiance/ambiance_special_color_array.h"

#include <string>
#include <vector>

#include "ambiance/ambiance_controller.h"
#include "engine/render/mesh_renderer.h"

namespace Ambiance {

void AmbianceSpecialColorArray::Apply() {
  auto* renderer = GetComponent<Engine::MeshRenderer>();
  if (!renderer) return;
  AmbianceController* controller = AmbianceController::Instance();
  if (!controller) return;
  // The loop edits this local copy and the renderer gets it only after the last entry, so the
  // return on an unknown id also drops the replacements made before it.
  std::vector<Engine::Material*> materials = renderer->SharedMaterials();
  for (const MaterialOverride& o : ids) {
    Engine::Material* material = controller->GetSpecialMat(o.specialMatId, false);
    if (!material) {
      Engine::Log::Error("AmbianceSpecialColorArray failed to find special material id " + o.specialMatId,
                         this);
      return;
    }
    // The sign test is needed: with two slots, -1 would pass the upper bound and then turn into a
    // huge index when cast to std::size_t.
    if (o.rendererIdx >= 0 && o.rendererIdx < static_cast<int32_t>(materials.size())) {
      materials[static_cast<std::size_t>(o.rendererIdx)] = material;
    } else {
      Engine::Log::Error("AmbianceSpecialColorArray failed to set material at index " +
                             std::to_string(o.rendererIdx) + ", renderer max index is " +
                             std::to_string(static_cast<int32_t>(materials.size()) - 1),
                         this);
    }
  }
  renderer->SetSharedMaterials(materials);
}

}  // namespace Ambiance
