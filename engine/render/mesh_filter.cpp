/*
 * Resolves the mesh to draw, with a mesh set by code winning over the named primitive.
 */
#include "engine/render/mesh_filter.h"

namespace Engine {

const Mesh* MeshFilter::SharedMesh() const {
  if (override_) return override_;
  // Looks up again when the name changed or the last lookup found nothing; an empty name is not
  // retried.
  if (cachedName_ != mesh || (!cached_ && !mesh.empty())) {
    cached_ = Mesh::Primitive(mesh);
    cachedName_ = mesh;
  }
  return cached_;
}

void MeshFilter::SetSharedMesh(const Mesh* m) {
  override_ = m;
}

void MeshFilter::Reflect(Fields<MeshFilter>& f) {
  f.Field("mesh", &MeshFilter::mesh);
}

}  // namespace Engine
