/*
 * Keeps the material slots of a renderer and decides which list draws it: the scene's registry of
 * mesh renderers, or the packed list that took it over. While packed_ is set, enabling and
 * disabling only flip the shown flag of the packed entry; otherwise they join and leave the
 * registry. The setters finish with MaterialsChanged, which carries the new material to the packed
 * entry or gives the renderer back to the registry.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/game_object.h"
#include "engine/render/packed_renderers.h"
#include "engine/render/render_registry.h"
#include "engine/scene.h"

namespace Engine {

// Gives the registry's removal access to the private registrySlot_ of a renderer.
struct MeshRendererSlot {
  static int32_t& Of(MeshRenderer& r) { return r.registrySlot_; }
};

std::vector<Material*> MeshRenderer::SharedMaterials() const {
  std::vector<Material*> out;
  out.reserve(materials.size());
  for (const auto& m : materials) out.push_back(m.Get());
  return out;
}

void MeshRenderer::SetSharedMaterials(const std::vector<Material*>& list) {
  materials.assign(list.begin(), list.end());
  MaterialsChanged();
}

Material* MeshRenderer::SharedMaterial() const {
  return materials.empty() ? nullptr : materials.front().Get();
}

void MeshRenderer::SetSharedMaterial(Material* material) {
  if (materials.empty()) {
    materials.emplace_back(material);
  } else {
    materials.front() = material;
  }
  MaterialsChanged();
}

bool MeshRenderer::SetSharedMaterialAt(int index, Material* material) {
  if (index < 0 || index >= MaterialCount()) return false;
  materials[static_cast<std::size_t>(index)] = material;
  MaterialsChanged();
  return true;
}

Material* MeshRenderer::SharedMaterialAt(int index) const {
  if (index < 0 || index >= MaterialCount()) return nullptr;
  return materials[static_cast<std::size_t>(index)].Get();
}

// The filter is remembered after the first successful lookup, while the mesh is asked for on each
// call, so a mesh swapped on the filter shows up at once.
const Mesh* MeshRenderer::CurrentMesh() const {
  MeshFilter* f = filter_.Get();
  if (!f) {
    f = GetComponent<MeshFilter>();
    filter_ = f;
  }
  return f ? f->SharedMesh() : nullptr;
}

void MeshRenderer::MaterialsChanged() {
  if (!packed_) return;
  // Packed lists draw one slot; a renderer that now has another count goes back to the general
  // list, which draws any.
  if (materials.size() == 1) {
    packed_->SetMaterial(packedSlot_, materials.front().Get());
  } else {
    // Remove clears packed_ and, if the entry was shown, adds this renderer to the registry again.
    packed_->Remove(*this);
  }
}

void MeshRenderer::OnEnable() {
  // Joining the registry as well would draw a packed renderer twice.
  if (packed_) {
    packed_->SetShown(packedSlot_, true);
    return;
  }
  detail::RenderRegistryOf(Scene()).meshRenderers.Add(this, registrySlot_);
}

void MeshRenderer::ReserveRoom(Engine::Scene& scene, std::size_t count) {
  if (!packed_) detail::RenderRegistryOf(scene).meshRenderers.Reserve(count);
}

void MeshRenderer::OnDisable() {
  if (packed_) {
    packed_->SetShown(packedSlot_, false);
    return;
  }
  detail::RenderRegistryOf(Scene()).meshRenderers.Remove(registrySlot_, &MeshRendererSlot::Of);
}

// Remove clears packed_, so the destructor then finds nothing left to do.
void MeshRenderer::OnDestroy() {
  if (packed_) packed_->Remove(*this);
}

// A renderer packed before it ever woke gets no OnDestroy: its list must not keep it either.
MeshRenderer::~MeshRenderer() {
  if (packed_) packed_->Remove(*this);
}

void MeshRenderer::Reflect(Fields<MeshRenderer>& f) {
  f.Field("materials", &MeshRenderer::materials)
      .Field("sortingLayerName", &MeshRenderer::sortingLayerName)
      .Field("sortingOrder", &MeshRenderer::sortingOrder);
}

}  // namespace Engine
