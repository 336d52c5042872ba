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
    static auto* const coarser = new std::vector<std::unique_ptr<Mesh>>();
    const auto keep = [](std::string label, MeshData data) {
      coarser->push_back(std::make_unique<Mesh>(std::move(label), std::move(data)));
      return coarser->back().get();
    };
    for (const auto& full : *list) {
      if (full->Name() == "sphere") {
        full->SetShadowCaster(keep("sphere (shadow)", MeshPrimitives::Sphere(12, 6)));
      } else if (full->Name() == "capsule") {
        full->SetShadowCaster(keep("capsule (shadow)", MeshPrimitives::Capsule(12, 4)));
      } else if (full->Name() == "figure") {
        // The crowd: under 16 pixels tall its facets are a pixel or two wide and the coarse
        // figure draws the same; under 6 the head and body are a few pixels each and four
        // segments round still give their colours; under 3 a character is a dot of its colour,
        // and a crowd of them spent a software rasteriser most of its frame on triangles that
        // cover no pixel. The far ones keep the coarse shadow, so a shadow does not change
        // shape as its character walks away.
        Mesh* coarse = keep("figure (coarse)", MeshPrimitives::CoarseFigure());
        Mesh* far = keep("figure (far)", MeshPrimitives::CoarseFigure(4, 2));
        Mesh* tiny = keep("figure (tiny)", MeshPrimitives::TinyFigure());
        tiny->SetShadowCaster(coarse);
        far->SetShadowCaster(coarse);
        far->SetDistant(tiny, 3);
        coarse->SetDistant(far, 6);
        full->SetShadowCaster(coarse);
        full->SetDistant(coarse, 16);
      }
    }
    return list;
  }();
  for (const auto& m : *meshes)
    if (m->Name() == name) return m.get();
  return nullptr;
}

}  // namespace Engine
