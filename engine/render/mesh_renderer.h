#pragma once
// MeshRenderer: draws the object's MeshFilter mesh once per material slot.
//
//   SharedMaterials() / SetSharedMaterials(list) — the slots; reading gives a copy, so callers
//                                                 change one slot and write the array back
//   SharedMaterial() / SetSharedMaterial(m)      — slot 0
//   Enabled() / SetEnabled                       — a disabled renderer is not drawn
//   sortingLayerName, sortingOrder               — draw order between layers, then within one
//
// Materials are shared, never copied per renderer: recolouring one material recolours every
// renderer that holds it, and renderers sharing mesh and material draw in one instanced call.
// An empty slot draws nothing. Designers write "materials": [{"asset": "materials/Ground"}].
//
// A crowd's renderers may be packed (engine/render/packed_renderers.h): then they are drawn from
// the packed list, which follows their activity and materials.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"

namespace Engine {

class PackedRenderers;

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  ~MeshRenderer() override;
  MeshRenderer(const MeshRenderer&) = delete;
  MeshRenderer& operator=(const MeshRenderer&) = delete;
  std::string sortingLayerName = "Default";
  int32_t sortingOrder = 0;

  std::vector<Material*> SharedMaterials() const;
  void SetSharedMaterials(const std::vector<Material*>& materials);
  Material* SharedMaterial() const;
  // Replaces slot 0, creating it when the renderer has none.
  void SetSharedMaterial(Material* material);
  // One slot, in place: what a copy, change and write-back of the list does, without the copy
  // (a crowd switches slots every time a character is crushed). False when out of range.
  bool SetSharedMaterialAt(int index, Material* material);
  int MaterialCount() const { return static_cast<int>(materials.size()); }
  Material* SharedMaterialAt(int index) const;  // nullptr outside the slots
  // The mesh of the object's MeshFilter, or nullptr without one.
  const Mesh* CurrentMesh() const;

  void OnEnable() override;
  void OnDisable() override;
  void ReserveRoom(Engine::Scene& scene, std::size_t count) override;
  void OnDestroy() override;

  // The list that draws this renderer, when it is packed.
  const PackedRenderers* Packed() const { return packed_; }

  static void Reflect(Fields<MeshRenderer>& f);

 private:
  friend struct MeshRendererSlot;
  friend class PackedRenderers;
  void MaterialsChanged();
  std::vector<Ref<Material>> materials;
  // Looked up again only while missing: the renderer asks every frame.
  mutable Ref<MeshFilter> filter_;
  int32_t registrySlot_ = -1;
  PackedRenderers* packed_ = nullptr;
  int32_t packedSlot_ = -1;
};

}  // namespace Engine
