#pragma once
// Mesh: geometry a renderer draws, with its bounds.
//
//   Mesh::Primitive(name) — a generated primitive ("box", "ramp", "cylinder", "quad", "sphere",
//                           "capsule", "figure"), built once per process and shared read-only
//   Mesh(data)            — a mesh code builds and owns
//
// Draw batches are keyed by the Mesh pointer, so every renderer naming the same primitive
// shares one mesh and can be drawn in one instanced call.

#include <string>
#include <string_view>

#include "engine/math.h"
#include "engine/mesh_primitives.h"

namespace Engine {

class Mesh {
 public:
  Mesh(std::string name, MeshData data);

  const std::string& Name() const { return name_; }
  const MeshData& Data() const { return data_; }
  const Vector3& BoundsMin() const { return min_; }
  const Vector3& BoundsMax() const { return max_; }
  // Radius of the sphere round the bounds' centre that holds every vertex.
  float BoundingRadius() const { return radius_; }

  static const Mesh* Primitive(std::string_view name);

  // What the sun's depth pass draws for this mesh: a coarser mesh of the same outline when it
  // has one (the round primitives have: at a few centimetres per shadow texel their extra
  // facets never show, while a crowd of them costs the depth pass most of its triangles), else
  // the mesh itself. A mesh code builds may name one it keeps alive as long as this mesh.
  const Mesh* ShadowCaster() const { return shadowCaster_ ? shadowCaster_ : this; }
  void SetShadowCaster(const Mesh* coarse) { shadowCaster_ = coarse; }

  // What the camera draws for this mesh where its bounding sphere spans `pixels` on the screen:
  // a coarser mesh of the same outline under its threshold, and that one's own coarser one
  // under the next, else the mesh itself. A crowd seen from afar is thousands of copies a few
  // pixels tall, whose triangles each cost a software rasteriser as much as a large one.
  const Mesh* AtPixels(float pixels) const {
    const Mesh* m = this;
    while (m->distant_ && pixels < m->distantBelowPixels_) m = m->distant_;
    return m;
  }
  void SetDistant(const Mesh* coarse, float belowPixels) {
    distant_ = coarse;
    distantBelowPixels_ = belowPixels;
  }

 private:
  std::string name_;
  MeshData data_;
  Vector3 min_{0};
  Vector3 max_{0};
  float radius_ = 0;
  const Mesh* shadowCaster_ = nullptr;
  const Mesh* distant_ = nullptr;
  float distantBelowPixels_ = 0;
};

}  // namespace Engine
