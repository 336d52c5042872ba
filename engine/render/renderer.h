#pragma once
// Renderer: the scene system that draws a frame through a RenderBackend.
//
//   Renderer::Of(scene)   — the scene's renderer, created on first use with a null backend
//                           (playing scenes only); Find(scene) does not create it
//   SetBackend(backend)   — a backend the caller owns (the window's OpenGL ES one); nullptr
//                           returns to the null backend
//   SetSortingLayers      — layer names in draw order; "Default" alone at first
//   DrawCallsLastFrame / InstancesLastFrame / BatchesLastFrame — the backend's counts
//
// Each frame, after every LateUpdate: the main camera's view; every enabled MeshRenderer on an
// active object whose bounds meet the view, once per filled material slot, packed ones
// (engine/render/packed_renderers.h) from their lists, each with the mesh for its size on the
// screen (Mesh::AtPixels: a far figure draws coarser); every live particle of enabled particle
// systems, as a quad facing the camera.
//
// Draw order: everything opaque before everything transparent (render queue
// Material::kTransparentQueue and later, which the backends blend): blending needs what lies
// behind to be drawn first. Within each, by sorting
// layer, sorting order and render queue; then opaque draws by material and mesh, and
// transparent ones from the farthest to the nearest. Each run of the same mesh, material and
// mirroring becomes one instanced batch: a crowd costs draw calls per material, not per
// character. The work lists keep their capacity, so a frame allocates nothing once the scene
// is warm. Without a camera no mesh is drawn.
//
// Over the 3D frame, the user interface: every root canvas by sorting order, its graphics in
// hierarchy order, written into one UI mesh (kept, so this allocates nothing either) and drawn
// one call per run of one texture and font page. UIDrawCallsLastFrame is its share. Without a
// camera the interface still draws, over black.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/null_render_backend.h"
#include "engine/render/render_backend.h"
#include "engine/scene.h"
#include "engine/ui/ui_mesh.h"

namespace Engine {

class Camera;

class Renderer final : public SceneSystem {
 public:
  explicit Renderer(Scene& scene);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  static Renderer* Of(Scene& scene);
  static Renderer* Find(Scene& scene);

  void SetBackend(RenderBackend* backend);
  RenderBackend& Backend() const { return *backend_; }

  void SetSortingLayers(std::vector<std::string> names);
  // Draw position of a layer; unknown names draw with the first layer.
  int SortingLayerIndex(std::string_view name) const;
  // Grows with every change of the layers.
  uint32_t SortingLayersRevision() const { return layersRevision_; }

  int DrawCallsLastFrame() const { return stats_.drawCalls; }
  int InstancesLastFrame() const { return stats_.instances; }
  int BatchesLastFrame() const { return stats_.batches; }
  int UIDrawCallsLastFrame() const { return stats_.uiDrawCalls; }
  // The user interface as last drawn.
  const UIMesh& UIMeshLastFrame() const { return uiMesh_; }

  void Render(Scene& scene) override;

 private:
  struct Item {
    int32_t layer;
    int32_t order;
    int32_t queue;
    int32_t materialId;
    const Mesh* mesh;
    const Material* material;
    uint32_t instance;  // index into instances_
    bool mirrored;
    float depth;  // distance along the view; only transparent draws sort by it
  };
  // One opaque batch being built: its first draw (the key all its draws share), how many, and
  // where its copies go.
  struct OpaqueBatch {
    Item head;
    uint32_t count;
    uint32_t next;  // in sorted_, while scattering
  };

  void GatherMeshes(const Camera& camera);
  void GatherPacked(const Camera& camera);
  void GatherParticles(const Camera& camera);
  void Submit();
  uint32_t OpaqueBatchOf(const Item& item);
  void RehashOpaqueBatches(std::size_t slots);
  void SubmitInterface();  // the UI mesh, already built

  Scene& scene_;
  NullRenderBackend null_;
  RenderBackend* backend_ = &null_;
  std::vector<std::string> sortingLayers_{"Default"};
  uint32_t layersRevision_ = 0;
  std::vector<Item> items_;
  std::vector<InstanceData> instances_;
  std::vector<InstanceData> sorted_;
  // Submit's work lists, kept for their capacity.
  std::vector<uint32_t> itemBatch_;  // per item, its opaque batch
  std::vector<OpaqueBatch> opaque_;
  std::vector<int32_t> opaqueSlots_;  // open addressing over opaque_, a power of two long
  std::vector<uint32_t> opaqueOrder_;
  std::vector<uint32_t> transparent_;  // items, by index
  UIMesh uiMesh_;
  RenderStats stats_;
};

}  // namespace Engine
