#include "engine/render/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/packed_renderers.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_registry.h"
#include "engine/render/render_settings.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"

namespace Engine {
namespace detail {

RenderRegistry& RenderRegistryOf(Scene& scene) {
  return scene.Statics<RenderRegistry>();
}

}  // namespace detail

namespace {

// Lives in the scene's statics, which gives each scene at most one renderer of its own.
struct RendererSlot {
  std::unique_ptr<Renderer> renderer;
};

// The camera's view volume as a test for bounding spheres in view space.
class ViewVolume {
 public:
  explicit ViewVolume(const Camera& camera)
      : view_(camera.WorldToCameraMatrix()), near_(camera.nearClipPlane), far_(camera.farClipPlane) {
    const float tanV = std::tan(camera.fieldOfView * Math::kDeg2Rad * 0.5f);
    const float tanH = tanV * camera.Aspect();
    // Side planes through the eye: inside when x cos(a) - z sin(a) <= 0 with tan(a) = tanH.
    const float h = std::sqrt(1 + tanH * tanH);
    const float v = std::sqrt(1 + tanV * tanV);
    hCos_ = 1 / h;
    hSin_ = tanH / h;
    vCos_ = 1 / v;
    vSin_ = tanV / v;
    pixelsPerUnit_ = tanV > 0 ? static_cast<float>(Screen::Height()) / (2 * tanV) : 0;
  }

  // How many pixels a sphere of this radius spans on the screen at this depth; a sphere
  // reaching the eye spans the screen.
  float PixelsAcross(float radius, float depth) const {
    return depth > radius ? 2 * radius * pixelsPerUnit_ / depth : std::numeric_limits<float>::max();
  }

  // depth: the centre's distance along the view, when it touches.
  bool Touches(const Vector3& worldCentre, float radius, float& depth) const {
    const Vector3 c(view_ * Vector4(worldCentre, 1));
    depth = c.z;
    return TouchesInView(c, radius);
  }
  // The same for a centre already in view space (its z is the depth).
  bool TouchesInView(const Vector3& c, float radius) const {
    if (c.z + radius < near_ || c.z - radius > far_) return false;
    if (std::fabs(c.x) * hCos_ - c.z * hSin_ > radius) return false;
    if (std::fabs(c.y) * vCos_ - c.z * vSin_ > radius) return false;
    return true;
  }
  const Matrix4& View() const { return view_; }

 private:
  Matrix4 view_;
  float near_, far_;
  float hCos_, hSin_, vCos_, vSin_;
  float pixelsPerUnit_;
};

// A camera flagged as main wins over enabling order; without a flag the first enabled one is used,
// and without cameras the result is null.
Camera* MainCamera(const detail::RenderRegistry& registry) {
  for (Camera* c : registry.cameras)
    if (c->isMain) return c;
  return registry.cameras.empty() ? nullptr : registry.cameras.front();
}

// Must cover every field that DrawBatch takes from its first item. Depth is left out, as it only
// orders items.
bool SameBatch(const auto& a, const auto& b) {
  return a.layer == b.layer && a.order == b.order && a.queue == b.queue && a.material == b.material &&
         a.mesh == b.mesh && a.mirrored == b.mirrored;
}

}  // namespace

Renderer::Renderer(Scene& scene) : scene_(scene) {
  scene_.AddSystem(this);
}

Renderer::~Renderer() {
  scene_.RemoveSystem(this);
}

// Creates the renderer on first request, but only in a playing scene, so callers can get null.
// Find never creates one.
Renderer* Renderer::Of(Scene& scene) {
  auto& slot = scene.Statics<RendererSlot>();
  if (!slot.renderer && scene.IsPlaying()) slot.renderer = std::make_unique<Renderer>(scene);
  return slot.renderer.get();
}

Renderer* Renderer::Find(Scene& scene) {
  return scene.Statics<RendererSlot>().renderer.get();
}

void Renderer::SetBackend(RenderBackend* backend) {
  backend_ = backend ? backend : &null_;
}

// The list is never empty, so index 0 exists as a fallback. The new revision tells packed lists
// that their stored layer indices are out of date.
void Renderer::SetSortingLayers(std::vector<std::string> names) {
  if (names.empty()) names.push_back("Default");
  sortingLayers_ = std::move(names);
  ++layersRevision_;
}

// An unknown name falls back to the first layer.
int Renderer::SortingLayerIndex(std::string_view name) const {
  for (std::size_t i = 0; i < sortingLayers_.size(); ++i)
    if (sortingLayers_[i] == name) return static_cast<int>(i);
  return 0;
}

void Renderer::Render(Scene& scene) {
  const detail::RenderRegistry& registry = detail::RenderRegistryOf(scene);
  const Camera* camera = MainCamera(registry);
  if (!camera) {
    // A screen of interface alone (no level behind it yet) still shows, over black.
    Canvas::BuildAllMeshes(scene, uiMesh_);
    // Nothing to show at all: no frame is begun, and the statistics are zeroed so they don't
    // repeat the last drawn frame.
    if (uiMesh_.Indices().empty()) {
      stats_ = {};
      return;
    }
    FrameView frame;
    frame.width = Screen::Width();
    frame.height = Screen::Height();
    frame.clearColor = Color::Black();
    backend_->BeginFrame(frame);
    SubmitInterface();
    backend_->EndFrame();
    stats_ = backend_->LastFrameStats();
    return;
  }
  items_.clear();
  instances_.clear();
  GatherMeshes(*camera);
  GatherPacked(*camera);
  GatherParticles(*camera);

  FrameView frame;
  frame.view = camera->WorldToCameraMatrix();
  frame.projection = camera->ProjectionMatrix();
  frame.cameraPosition = camera->Transform().Position();
  frame.width = Screen::Width();
  frame.height = Screen::Height();
  frame.clearColor = camera->backgroundColor;
  frame.fog = {RenderSettings::Fog(), RenderSettings::FogColor(), RenderSettings::FogStartDistance(),
               RenderSettings::FogEndDistance()};
  frame.skybox = RenderSettings::Skybox();
  frame.ambientLight = RenderSettings::AmbientLight();
  // The first enabled directional light is the sun; the break below ignores any others.
  for (const Light* light : registry.lights) {
    if (light->type != LightType::Directional) continue;
    frame.sun = {true, light->Direction(), light->color, light->intensity};
    if (light->shadows != LightShadows::None) {
      // Designer data: a strength out of range (or NaN) must not brighten or blacken the scene.
      const float s = light->shadowStrength;
      // NaN needs its own test because clamp lets it through, every comparison with it being
      // false.
      const float strength = std::isnan(s) ? 1.0f : std::clamp(s, 0.0f, 1.0f);
      frame.shadow = {true, strength, light->shadows == LightShadows::Soft, RenderSettings::ShadowDistance()};
    }
    break;
  }

  backend_->BeginFrame(frame);
  Submit();
  Canvas::BuildAllMeshes(scene, uiMesh_);
  SubmitInterface();
  backend_->EndFrame();
  stats_ = backend_->LastFrameStats();
}

void Renderer::SubmitInterface() {
  if (uiMesh_.Indices().empty()) return;
  bool glyphs = false;
  // The shared font is asked for only when some run has a font page; otherwise the backend gets
  // null.
  for (const UIBatch& run : uiMesh_.Batches()) glyphs = glyphs || run.fontPage >= 0;
  backend_->DrawUI(uiMesh_, glyphs ? &Font::Shared() : nullptr);
}

void Renderer::GatherMeshes(const Camera& camera) {
  const ViewVolume volume(camera);
  const std::vector<MeshRenderer*>& renderers = detail::RenderRegistryOf(scene_).meshRenderers.items;
  const std::size_t count = renderers.size();
  for (std::size_t i = 0; i < count; ++i) {
    // A crowd's renderers and transforms lie all over the heap: ask for them a few renderers
    // ahead, so the memory arrives while the ones before are placed.
    if (i + 16 < count) __builtin_prefetch(renderers[i + 16]);
    if (i + 8 < count) __builtin_prefetch(&renderers[i + 8]->Transform());
    if (i + 4 < count)
      if (const Engine::Transform* parent = renderers[i + 4]->Transform().Parent())
        __builtin_prefetch(parent);
    MeshRenderer* r = renderers[i];
    const Mesh* mesh = r->CurrentMesh();
    if (!mesh || r->MaterialCount() == 0) continue;
    const Matrix4& model = r->Transform().LocalToWorldMatrix();
    const Vector3 centre = Vector3(model * Vector4((mesh->BoundsMin() + mesh->BoundsMax()) * 0.5f, 1));
    float depth = 0;
    const float radius = mesh->BoundingRadius() * Math::LargestScale(model);
    if (!volume.Touches(centre, radius, depth)) continue;
    mesh = mesh->AtPixels(volume.PixelsAcross(radius, depth));
    const auto instance = static_cast<uint32_t>(instances_.size());
    bool drawn = false;
    const int32_t layer = SortingLayerIndex(r->sortingLayerName);
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
    for (int slot = 0; slot < r->MaterialCount(); ++slot) {
      const Material* m = r->SharedMaterialAt(slot);
      if (!m) continue;
      items_.push_back(
          {layer, r->sortingOrder, m->renderQueue, m->GetInstanceID(), mesh, m, instance, mirrored, depth});
      drawn = true;
    }
    if (drawn) instances_.push_back({model, Color::White()});
  }
}

namespace {

// a * b for placements (affine matrices), without the products a last row of 0 0 0 1 spares.
Matrix4 AffineProduct(const Matrix4& a, const Matrix4& b) {
  // The upper 3x3 of a turns and scales all of b's columns, and only the last also gets a's
  // translation. If a scales by 2 and moves 5 along x, b's offset of 1 ends up at 7.
  const glm::mat3 a3(a);
  return Matrix4(Vector4(a3 * Vector3(b[0]), 0), Vector4(a3 * Vector3(b[1]), 0),
                 Vector4(a3 * Vector3(b[2]), 0), Vector4(a3 * Vector3(b[3]) + Vector3(a[3]), 1));
}

// A crowd's space as the gathering uses it for every copy in it.
struct PackedSpace {
  Matrix4 world{1.0f};
  Matrix4 view{1.0f};  // space to view
  float handedness = 1;
  // Turns and one scale only, as a level's sections are: then a copy's largest scale is that
  // scale times its own, and a frame needs no square root per copy.
  bool similar = false;
  float scale = 1;

  PackedSpace(const Matrix4& spaceWorld, const Matrix4& worldView) : world(spaceWorld) {
    view = AffineProduct(worldView, world);
    handedness = Math::Handedness(world);
    const glm::mat3 m(world);
    const float l0 = glm::dot(m[0], m[0]);
    const float tolerance = 1e-5f * l0;
    similar = l0 > 0 && std::fabs(glm::dot(m[1], m[1]) - l0) <= tolerance &&
              std::fabs(glm::dot(m[2], m[2]) - l0) <= tolerance &&
              std::fabs(glm::dot(m[0], m[1])) <= tolerance && std::fabs(glm::dot(m[0], m[2])) <= tolerance &&
              std::fabs(glm::dot(m[1], m[2])) <= tolerance;
    scale = std::sqrt(l0);
  }
};

}  // namespace

void Renderer::GatherPacked(const Camera& camera) {
  const ViewVolume volume(camera);
  for (PackedRenderers* list : detail::RenderRegistryOf(scene_).packed) {
    list->ResolveLayers(*this, layersRevision_);
    // A crowd shares a space and a few materials: each is looked up when it changes, not per copy.
    const Ref<Transform>* spaceRef = nullptr;
    PackedSpace space(Matrix4(1.0f), volume.View());
    bool spaceAlive = false;
    const Ref<Material>* materialRef = nullptr;
    const Material* material = nullptr;
    for (const PackedRenderers::Entry& e : list->Entries()) {
      if (!e.shown || !e.mesh) continue;
      if (!spaceRef || !e.space.SameTarget(*spaceRef)) {
        spaceRef = &e.space;
        const Transform* t = e.space.Get();
        spaceAlive = t != nullptr;
        if (t) space = PackedSpace(t->LocalToWorldMatrix(), volume.View());
      }
      if (!spaceAlive) continue;
      if (!materialRef || !e.material.SameTarget(*materialRef)) {
        materialRef = &e.material;
        material = e.material.Get();
      }
      if (!material) continue;
      const Vector3 centre = glm::mat3(space.view) * e.centre + Vector3(space.view[3]);
      // A stretched space, which no level is, places the copy first to measure its scale.
      const float reach = space.similar ? space.scale * e.reach
                                        : e.mesh->BoundingRadius() *
                                              Math::LargestScale(AffineProduct(space.world, e.placement));
      if (!volume.TouchesInView(centre, reach)) continue;
      const Matrix4 model = AffineProduct(space.world, e.placement);
      const float depth = centre.z;
      const Mesh* drawn = e.mesh->AtPixels(volume.PixelsAcross(reach, depth));
      const auto instance = static_cast<uint32_t>(instances_.size());
      const bool mirrored = space.handedness * e.handedness < 0;
      items_.push_back({e.layer, e.order, material->renderQueue, material->GetInstanceID(), drawn, material,
                        instance, mirrored, depth});
      instances_.push_back({model, Color::White()});
    }
  }
}

void Renderer::GatherParticles(const Camera& camera) {
  const Matrix4 view = camera.WorldToCameraMatrix();
  const Quaternion facing = camera.Transform().Rotation();
  const Matrix4 rotation = glm::mat4_cast(facing);
  // A crowd crushed ten at a time shows more puffs at once than any frame before: the lists
  // grow to hold every pooled particle before the first burst, not during it.
  const detail::RenderRegistry& registry = detail::RenderRegistryOf(scene_);
  const auto makeRoom = [](auto& list, std::size_t size) {
    if (list.capacity() < size) list.reserve(size);
  };
  makeRoom(items_, items_.size() + registry.particleRoom);
  makeRoom(sorted_, items_.size() + registry.particleRoom);
  makeRoom(instances_, instances_.size() + registry.particleRoom);
  for (ParticleSystem* ps : registry.particleSystems.items) {
    if (ps->ParticleCount() == 0) continue;
    const Material* m = ps->material.Get();
    const Mesh* mesh = Mesh::Primitive(ps->mesh);
    if (!m || !mesh) continue;
    const int32_t layer = SortingLayerIndex(ps->sortingLayerName);
    for (const Particle& p : ps->Particles()) {
      const float size = ps->CurrentSize(p);
      const Vector3 at = ps->WorldPosition(p);
      Matrix4 model = glm::translate(Matrix4(1.0f), at) * rotation;
      model = glm::scale(model, Vector3(size));
      const auto instance = static_cast<uint32_t>(instances_.size());
      // Written in place: a whole copy pushed would be a call to memcpy per puff in WebAssembly.
      InstanceData& drawn = instances_.emplace_back();
      drawn.model = model;
      drawn.color = ps->CurrentColor(p);
      const float depth = (view * Vector4(at, 1)).z;
      items_.push_back(
          {layer, ps->sortingOrder, m->renderQueue, m->GetInstanceID(), mesh, m, instance, false, depth});
    }
  }
}

namespace {

// Every draw is placed first by sorting layer, sorting order and render queue; within those an
// opaque batch by its look (material, mesh, mirrored ones after the others), a blended draw by
// its depth first.
auto StageOf(const auto& x) {
  return std::tuple(x.layer, x.order, x.queue);
}
auto LookOf(const auto& x) {
  return std::tuple(x.materialId, reinterpret_cast<std::uintptr_t>(x.mesh), x.mirrored);
}

bool OpaqueBefore(const auto& a, const auto& b) {
  return std::tuple_cat(StageOf(a), LookOf(a)) < std::tuple_cat(StageOf(b), LookOf(b));
}

std::size_t BatchHash(const auto& key) {
  uint64_t h = static_cast<uint32_t>(key.materialId) * 0x9E3779B97F4A7C15ull;
  h ^= static_cast<uint64_t>(reinterpret_cast<std::uintptr_t>(key.mesh)) * 0xC2B2AE3D27D4EB4Full;
  h ^= (static_cast<uint64_t>(static_cast<uint32_t>(key.layer)) << 40) ^
       (static_cast<uint64_t>(static_cast<uint32_t>(key.order)) << 20) ^ static_cast<uint32_t>(key.queue);
  h ^= key.mirrored ? 0x5bd1e995ull : 0;
  return static_cast<std::size_t>(h ^ (h >> 31));
}

// A drawn copy into its place in the sorted list, one part at a time: as one block its 80 bytes
// are more than WebAssembly copies inline, and every copy drawn was a call to memcpy.
void PlaceInstance(InstanceData& to, const InstanceData& from) {
  to.model = from.model;
  to.color = from.color;
}

}  // namespace

uint32_t Renderer::OpaqueBatchOf(const Item& item) {
  const std::size_t mask = opaqueSlots_.size() - 1;
  for (std::size_t s = BatchHash(item) & mask;; s = (s + 1) & mask) {
    const int32_t b = opaqueSlots_[s];
    if (b >= 0) {
      if (SameBatch(opaque_[static_cast<std::size_t>(b)].head, item)) return static_cast<uint32_t>(b);
      continue;
    }
    const auto added = static_cast<uint32_t>(opaque_.size());
    opaqueSlots_[s] = static_cast<int32_t>(added);
    opaque_.push_back({item, 0, 0});
    if (opaque_.size() * 2 > opaqueSlots_.size()) RehashOpaqueBatches(opaqueSlots_.size() * 2);
    return added;
  }
}

void Renderer::RehashOpaqueBatches(std::size_t slots) {
  opaqueSlots_.assign(slots, -1);
  const std::size_t mask = slots - 1;
  for (std::size_t b = 0; b < opaque_.size(); ++b) {
    std::size_t s = BatchHash(opaque_[b].head) & mask;
    while (opaqueSlots_[s] >= 0) s = (s + 1) & mask;
    opaqueSlots_[s] = static_cast<int32_t>(b);
  }
}

void Renderer::Submit() {
  // Opaque draws go batch by batch, each batch in gathering order: a counting sort over the few
  // batches of a frame. Sorting every draw of a crowd cost more than all the rest of its frame.
  constexpr uint32_t kTransparent = std::numeric_limits<uint32_t>::max();
  // As the gathering's lists, these hold room before particles burst: for every pooled particle,
  // and for a batch of each particle system beside last frame's.
  // A level's frames draw a dozen or two batches; room for a few dozen from the start keeps a
  // frame with more than any before (a burst, a screen coming up) off the heap.
  constexpr std::size_t kFewBatches = 32;
  const std::size_t batchRoom =
      std::max(kFewBatches, opaque_.size() + detail::RenderRegistryOf(scene_).particleSystems.items.size());
  opaque_.clear();
  transparent_.clear();
  // Doubled, so a count that creeps up does not take the heap at each step.
  if (opaque_.capacity() < batchRoom) opaque_.reserve(2 * batchRoom);
  if (opaqueOrder_.capacity() < batchRoom) opaqueOrder_.reserve(2 * batchRoom);
  std::size_t slots = 64;
  while (slots < 2 * opaque_.capacity()) slots *= 2;
  if (opaqueSlots_.size() < slots)
    opaqueSlots_.assign(slots, -1);
  else
    std::fill(opaqueSlots_.begin(), opaqueSlots_.end(), -1);
  if (itemBatch_.capacity() < items_.capacity()) itemBatch_.reserve(items_.capacity());
  if (transparent_.capacity() < items_.capacity()) transparent_.reserve(items_.capacity());
  itemBatch_.resize(items_.size());
  // A crowd's draws come in runs of one batch, or, tinted, alternate between a few: the last
  // batch found, then the last found for the item's material, answer most of them before the
  // table is asked. Whatever a remembered batch holds, SameBatch checks it.
  uint32_t last = kTransparent;
  std::array<uint32_t, 16> lastOfMaterial;
  lastOfMaterial.fill(kTransparent);
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    if (item.queue >= Material::kTransparentQueue) {
      itemBatch_[i] = kTransparent;
      transparent_.push_back(static_cast<uint32_t>(i));
      continue;
    }
    if (last == kTransparent || !SameBatch(opaque_[last].head, item)) {
      uint32_t& remembered = lastOfMaterial[static_cast<uint32_t>(item.materialId) % lastOfMaterial.size()];
      if (remembered == kTransparent || !SameBatch(opaque_[remembered].head, item))
        remembered = OpaqueBatchOf(item);
      last = remembered;
    }
    ++opaque_[last].count;
    itemBatch_[i] = last;
  }
  opaqueOrder_.resize(opaque_.size());
  for (std::size_t b = 0; b < opaque_.size(); ++b) opaqueOrder_[b] = static_cast<uint32_t>(b);
  std::sort(opaqueOrder_.begin(), opaqueOrder_.end(),
            [this](uint32_t a, uint32_t b) { return OpaqueBefore(opaque_[a].head, opaque_[b].head); });
  uint32_t placed = 0;
  for (const uint32_t b : opaqueOrder_) {
    opaque_[b].next = placed;
    placed += opaque_[b].count;
  }
  sorted_.resize(items_.size());
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (itemBatch_[i] != kTransparent)
      PlaceInstance(sorted_[opaque_[itemBatch_[i]].next++], instances_[items_[i].instance]);

  const auto draw = [this](const auto& head, std::size_t start, std::size_t count) {
    DrawBatch batch;
    batch.mesh = head.mesh;
    batch.material = head.material;
    batch.instances = std::span<const InstanceData>(sorted_.data() + start, count);
    batch.sortingLayer = head.layer;
    batch.sortingOrder = head.order;
    batch.mirrored = head.mirrored;
    backend_->Draw(batch);
  };
  for (const uint32_t b : opaqueOrder_) {
    const OpaqueBatch& batch = opaque_[b];
    draw(batch.head, batch.next - batch.count, batch.count);
  }

  // Blended draws, after every opaque one, from the farthest; instance order breaks ties, so
  // equal keys keep gathering order and every run draws alike.
  std::sort(transparent_.begin(), transparent_.end(), [this](uint32_t ia, uint32_t ib) {
    const Item& a = items_[ia];
    const Item& b = items_[ib];
    // -depth: the farthest first.
    return std::tuple_cat(StageOf(a), std::tuple(-a.depth), LookOf(a), std::tuple(a.instance)) <
           std::tuple_cat(StageOf(b), std::tuple(-b.depth), LookOf(b), std::tuple(b.instance));
  });
  for (std::size_t j = 0; j < transparent_.size(); ++j)
    PlaceInstance(sorted_[placed + j], instances_[items_[transparent_[j]].instance]);
  std::size_t start = 0;
  while (start < transparent_.size()) {
    std::size_t end = start + 1;
    while (end < transparent_.size() && SameBatch(items_[transparent_[start]], items_[transparent_[end]]))
      ++end;
    draw(items_[transparent_[start]], placed + start, end - start);
    start = end;
  }
}

}  // namespace Engine
