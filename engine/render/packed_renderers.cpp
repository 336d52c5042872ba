/*
 * Moves renderers out of the scene's registry into one array of draw records, and back again. Each
 * renderer holds its list and slot number, and its entry points back at it; Add, Remove and Unbind
 * must change both sides together. The first Add ties the list to a scene and registers it there,
 * and the destructor undoes that after returning the renderers.
 */
#include "engine/render/packed_renderers.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_registry.h"
#include "engine/render/renderer.h"
#include "engine/scene.h"
#include "engine/transform.h"

namespace Engine {

PackedRenderers::~PackedRenderers() {
  Clear();
  if (scene_) {
    auto& lists = detail::RenderRegistryOf(*scene_).packed;
    lists.erase(std::remove(lists.begin(), lists.end(), this), lists.end());
  }
}

bool PackedRenderers::Add(MeshRenderer& renderer, const Transform& space) {
  if (renderer.packed_ || renderer.MaterialCount() != 1) return false;
  Scene& scene = renderer.Scene();
  // The scene stays fixed after the first successful Add, even once Clear has emptied the list.
  if (!scene.IsPlaying() || (scene_ && scene_ != &scene)) return false;
  auto& registry = detail::RenderRegistryOf(scene);
  if (!scene_) {
    scene_ = &scene;
    registry.packed.push_back(this);
  }
  Entry& e = entries_.emplace_back();
  e.space = const_cast<Transform*>(&space);
  e.mesh = renderer.CurrentMesh();
  SetPlacement(e, PlacementIn(renderer.Transform(), space));
  e.material = renderer.SharedMaterialAt(0);
  e.renderer = &renderer;
  e.order = renderer.sortingOrder;
  // A registry slot of -1 means the renderer is not enabled there, so this has to be read before
  // the removal below.
  e.shown = renderer.registrySlot_ >= 0;
  if (e.shown)
    registry.meshRenderers.Remove(renderer.registrySlot_,
                                  [](MeshRenderer& r) -> int32_t& { return r.registrySlot_; });
  renderer.packed_ = this;
  renderer.packedSlot_ = static_cast<int32_t>(entries_.size() - 1);
  // The new entry still has layer 0, so the next ResolveLayers must run even if the layers'
  // revision is the same.
  layersResolved_ = false;
  return true;
}

void PackedRenderers::Place(MeshRenderer& renderer, const Matrix4& placement) {
  if (renderer.packed_ != this) return;
  SetPlacement(entries_[static_cast<std::size_t>(renderer.packedSlot_)], placement);
}

void PackedRenderers::SetPlacement(Entry& e, const Matrix4& placement) {
  e.placement = placement;
  e.handedness = Math::Handedness(placement);
  if (!e.mesh) return;
  // The 1 in the fourth component lets the translation apply: bounds from 0 to 2 have their centre
  // at 1, then moved by the placement.
  e.centre = Vector3(placement * Vector4((e.mesh->BoundsMin() + e.mesh->BoundsMax()) * 0.5f, 1));
  // The largest scale keeps the sphere around the mesh under uneven scaling: radius 0.5 scaled by
  // (1, 3, 1) reaches 1.5.
  e.reach = e.mesh->BoundingRadius() * Math::LargestScale(placement);
}

void PackedRenderers::Unbind(Entry& e) {
  MeshRenderer& r = *e.renderer;
  r.packed_ = nullptr;
  r.packedSlot_ = -1;
  // A hidden renderer is not added here; its own OnEnable does that later, now that packed_ is
  // null.
  if (e.shown) detail::RenderRegistryOf(*scene_).meshRenderers.Add(&r, r.registrySlot_);
}

void PackedRenderers::Remove(MeshRenderer& renderer) {
  if (renderer.packed_ != this) return;
  const auto slot = static_cast<std::size_t>(renderer.packedSlot_);
  Unbind(entries_[slot]);
  if (slot + 1 != entries_.size()) {
    // With five entries, removing slot 1 moves entry 4 into it, and that renderer must learn its
    // new slot. Entry order is therefore not stable.
    entries_[slot] = std::move(entries_.back());
    entries_[slot].renderer->packedSlot_ = static_cast<int32_t>(slot);
  }
  entries_.pop_back();
}

void PackedRenderers::Clear() {
  for (Entry& e : entries_) Unbind(e);
  entries_.clear();
}

void PackedRenderers::SetMaterial(int32_t slot, Material* material) {
  entries_[static_cast<std::size_t>(slot)].material = material;
}

void PackedRenderers::ResolveLayers(const Renderer& renderer, uint32_t layersRevision) {
  if (layersResolved_ && layersRevision == layersRevision_) return;
  for (Entry& e : entries_) e.layer = renderer.SortingLayerIndex(e.renderer->sortingLayerName);
  layersResolved_ = true;
  layersRevision_ = layersRevision;
}

namespace {

Matrix4 LocalMatrix(const Transform& t) {
  const glm::mat3 r = glm::mat3_cast(t.LocalRotation());
  const Vector3& s = t.LocalScale();
  // Scaling the rotation's columns gives translation * rotation * scale without multiplying
  // matrices.
  return Matrix4(Vector4(r[0] * s.x, 0), Vector4(r[1] * s.y, 0), Vector4(r[2] * s.z, 0),
                 Vector4(t.LocalPosition(), 1));
}

}  // namespace

Matrix4 PackedRenderers::PlacementIn(const Transform& t, const Transform& space) {
  Matrix4 m = LocalMatrix(t);
  for (const Transform* p = t.Parent(); p != &space; p = p->Parent()) {
    // Not below space after all: the long way round, through the world.
    if (!p) return space.WorldToLocalMatrix() * t.LocalToWorldMatrix();
    // Parents multiply from the left, so the transform's own placement applies first and the one
    // just below space last.
    m = LocalMatrix(*p) * m;
  }
  return m;
}

}  // namespace Engine
