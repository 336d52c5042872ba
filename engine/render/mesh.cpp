#include "engine/render/mesh.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/figure_mesh.h"

namespace Engine {

Mesh::Mesh(std::string name, MeshData data) : name_(std::move(name)), data_(std::move(data)) {
  data_.Bounds(min_, max_);
  const Vector3 centre = (min_ + max_) * 0.5f;
  for (const MeshVertex& v : data_.vertices) radius_ = std::max(radius_, glm::length(v.position - centre));
}

const Mesh* Mesh::Primitive(std::string_view name) {
  // Process-wide like MeshPrimitives::Find, and never destroyed, so a mesh pointer held by a
  // batch stays valid whatever the order of shutdown. The list is fixed: built in one go.
  static const auto* meshes = [] {
    auto* list = new std::vector<std::unique_ptr<Mesh>>();
    for (const char* n : {"box", "ramp", "cylinder", "quad", "sphere", "capsule", "figure"}) {
      MeshData data;
      if (MeshPrimitives::Build(n, data)) list->push_back(std::make_unique<Mesh>(n, std::move(data)));
    }
    // Half the segments round, fewer rings: within a centimetre of the full outline at the
    // sizes the game draws them. Not primitives of their own: nobody names them. Held by a
    // static of its own, like the list, so the leak checker sees them reachable.
    static auto* const casters = new std::vector<std::unique_ptr<Mesh>>();
    for (const auto& full : *list) {
      MeshData coarse;
      if (full->Name() == "sphere") {
        coarse = MeshPrimitives::Sphere(12, 6);
      } else if (full->Name() == "capsule") {
        coarse = MeshPrimitives::Capsule(12, 4);
      } else if (full->Name() == "figure") {
        coarse = MeshPrimitives::CoarseFigure();
      } else {
        continue;
      }
      casters->push_back(std::make_unique<Mesh>(full->Name() + " (shadow)", std::move(coarse)));
      full->SetShadowCaster(casters->back().get());
    }
    return list;
  }();
  for (const auto& m : *meshes)
    if (m->Name() == name) return m.get();
  return nullptr;
}

}  // namespace Engine
