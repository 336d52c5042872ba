#pragma once
// MeshFilter: which mesh the object's MeshRenderer draws.
//
//   mesh (designer) — a primitive name, "box" by default, as MeshCollider names its shape
//   SharedMesh()    — the mesh drawn: one set by code, else the named primitive, else nullptr
//   SetSharedMesh   — a mesh the caller owns and keeps alive while it is set

#include <string>

#include "engine/component.h"
#include "engine/reflect.h"
#include "engine/render/mesh.h"

namespace Engine {

class MeshFilter : public Component {
 public:
  std::string mesh = "box";

  const Mesh* SharedMesh() const;
  void SetSharedMesh(const Mesh* mesh);

  static void Reflect(Fields<MeshFilter>& f);

 private:
  const Mesh* override_ = nullptr;
  // Resolving the name costs string compares; renderers ask every frame.
  mutable const Mesh* cached_ = nullptr;
  mutable std::string cachedName_;
};

}  // namespace Engine
