#pragma once
// PackedRenderers: renderers drawn from one contiguous list instead of one by one, for crowds.
//
//   Add(renderer, space)     — the renderer leaves the renderer's general list and is drawn from
//                              here, at the placement last given by Place, in the coordinates of
//                              space (an ancestor of the renderer); false, and nothing changes,
//                              for a renderer already packed, one with other than one material
//                              slot, or one outside a playing scene
//   Place(renderer, matrix)  — its placement in space's coordinates
//   PlacementIn(t, space)    — what Place wants for transform t: the local placements from t up
//                              to space, multiplied
//   Remove(renderer), Clear  — back to the general list, as they were
//   Entries()                — the records, packed; the renderer reads them
//
// Why: the general gathering visits renderers, filters and transforms spread over the heap, and
// once the level under a crowd tilts every one of those transforms is stale. Here a drawn copy
// is one record in one array, and its world placement is its space's times its own.
//
// Who keeps what in step: the owner writes placements (the crowd writes a character's after each
// change of its pose); activity and material changes follow the renderer by themselves; the
// mesh and sorting order are read when the renderer is packed, the sorting layer whenever the
// renderer's layers change. A destroyed renderer leaves the list on its own, and a destroyed
// list gives its renderers back. Adding and removing keep the array packed by moving its last
// record into the hole, so both cost the same for any crowd.

#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace Engine {

class Material;
class Mesh;
class MeshRenderer;
class Renderer;
class Scene;
class Transform;

class PackedRenderers {
 public:
  struct Entry {
    Matrix4 placement{1.0f};  // in space's coordinates
    // Kept with the placement, which changes far less often than frames come: a frame then
    // needs no square root or determinant per copy to cull it, pick its detail and mirror it.
    Vector3 centre{0};     // the mesh's bounds centre, placed
    float reach = 0;       // the mesh's bounding radius times the placement's largest scale
    float handedness = 1;  // the sign of the placement's determinant: -1 mirrored, 0 flat
    Ref<Transform> space;
    const Mesh* mesh = nullptr;
    Ref<Material> material;
    MeshRenderer* renderer = nullptr;
    int32_t layer = 0;  // the renderer's sorting layer, as an index of the renderer's layers
    int32_t order = 0;
    bool shown = false;  // enabled on an active object: what the general list would hold
  };

  PackedRenderers() = default;
  ~PackedRenderers();
  PackedRenderers(const PackedRenderers&) = delete;
  PackedRenderers& operator=(const PackedRenderers&) = delete;

  bool Add(MeshRenderer& renderer, const Transform& space);
  void Place(MeshRenderer& renderer, const Matrix4& placement);
  void Remove(MeshRenderer& renderer);
  void Clear();
  const std::vector<Entry>& Entries() const { return entries_; }

  static Matrix4 PlacementIn(const Transform& t, const Transform& space);

  // The renderer's side: layers resolved against the renderer's current ones.
  void ResolveLayers(const Renderer& renderer, uint32_t layersRevision);

 private:
  friend class MeshRenderer;
  void SetShown(int32_t slot, bool shown) { entries_[static_cast<std::size_t>(slot)].shown = shown; }
  void SetMaterial(int32_t slot, Material* material);
  void Unbind(Entry& e);
  static void SetPlacement(Entry& e, const Matrix4& placement);

  Scene* scene_ = nullptr;
  std::vector<Entry> entries_;
  bool layersResolved_ = false;
  uint32_t layersRevision_ = 0;
};

}  // namespace Engine
