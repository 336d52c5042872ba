#pragma once
// Generated meshes that templates name instead of shipping mesh files.
//
//   MeshData              — vertices (position, normal, uv) and triangle indices
//   MeshPrimitives::Build — a primitive by name: "box", "ramp", "cylinder", "quad", "sphere",
//                           "capsule",
//                           "figure" (engine/figure_mesh.h); false for an unknown name
//   MeshPrimitives::Find  — the same, built once and shared (read-only)
//
// Sizes are the ones the designers' scales are written for, so they never change: box and ramp
// 1 × 1 × 1 centred on the origin; the ramp is a wedge on the box's bottom face whose slope rises
// along +z (zero height at z = −0.5, full height at z = +0.5); quad 1 × 1 in the xy plane facing
// −z; sphere of diameter 1; cylinder and capsule of diameter 1 and height 2 along y. Faces wind
// clockwise seen from the front (the world is left-handed), so cross(v1 − v0, v2 − v0) points
// along the face normal. Flat faces have their own vertices, so normals stay sharp at edges.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace Engine {

struct MeshVertex {
  Vector3 position{0};
  Vector3 normal{0};
  Vector2 uv{0};
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle

  int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
  // Axis-aligned bounds of the vertices; zero for an empty mesh.
  void Bounds(Vector3& min, Vector3& max) const;
};

namespace MeshPrimitives {

MeshData Box();
MeshData Ramp();
MeshData Quad();
MeshData Cylinder(int segments = 24);
MeshData Sphere(int segments = 24, int rings = 12);
MeshData Capsule(int segments = 24, int rings = 6);

bool Build(std::string_view name, MeshData& out);
const MeshData* Find(std::string_view name);

}  // namespace MeshPrimitives

}  // namespace Engine
