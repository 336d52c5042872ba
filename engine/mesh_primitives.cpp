/*
 * Generates the named meshes. Flat shapes are put together from quad and triangle faces, while
 * round ones lay out rows of vertices that AddGrid joins through AddOriented. The helpers append
 * to a MeshData and offset their indices by the vertices already there, so several pieces can
 * share one mesh. Build makes a new copy for each call, whereas Find serves pointers into a table
 * filled on first use.
 */
#include "engine/mesh_primitives.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/figure_mesh.h"

namespace Engine {
namespace {

// Appends a flat face; corners run clockwise seen from the front.
void AddQuadFace(MeshData& m, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                 const Vector3& normal) {
  // Must be read before the vertices are added. The second face of a mesh made of quads starts at
  // 4 and gets the indices 4, 5, 6, 4, 6, 7.
  const auto base = static_cast<uint32_t>(m.vertices.size());
  // The uvs assume that a is the lower left corner, followed by upper left, upper right and lower
  // right.
  m.vertices.push_back({a, normal, {0, 0}});
  m.vertices.push_back({b, normal, {0, 1}});
  m.vertices.push_back({c, normal, {1, 1}});
  m.vertices.push_back({d, normal, {1, 0}});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Takes the winding as given, unlike AddOriented, so callers must pass the corners clockwise.
void AddTriangleFace(MeshData& m, const Vector3& a, const Vector3& b, const Vector3& c,
                     const Vector3& normal) {
  const auto base = static_cast<uint32_t>(m.vertices.size());
  m.vertices.push_back({a, normal, {0, 0}});
  m.vertices.push_back({b, normal, {0, 1}});
  m.vertices.push_back({c, normal, {1, 1}});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

// Keeps a triangle list consistent with the winding rule whatever order the generator used.
void AddOriented(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
  const Vector3& pa = m.vertices[a].position;
  // Only the sign of the dot product with this sum matters, so it needs no normalising.
  const Vector3 n = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal;
  const Vector3 face = glm::cross(m.vertices[b].position - pa, m.vertices[c].position - pa);
  // Swapping two corners reverses the winding, which makes the face point the way its vertex
  // normals do.
  if (glm::dot(face, n) < 0) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

// A grid of vertices (rings × segments + 1 columns) turned into triangles.
void AddGrid(MeshData& m, uint32_t first, int rows, int columns) {
  // Expects (rows + 1) * (columns + 1) vertices from first on, stored row by row. With 24 columns,
  // the vertex below i0 is i0 + 25.
  for (int r = 0; r < rows; ++r) {
    for (int s = 0; s < columns; ++s) {
      const uint32_t i0 = first + static_cast<uint32_t>(r * (columns + 1) + s);
      const uint32_t i1 = i0 + 1;
      const uint32_t i2 = i0 + static_cast<uint32_t>(columns + 1);
      const uint32_t i3 = i2 + 1;
      // In a row that starts at a pole, i0 and i1 coincide and this triangle has no area; the next
      // check does the same for a row ending at one. A sphere of 24 segments and 12 rows thus has
      // 576 - 48 = 528 triangles.
      if (m.vertices[i0].position != m.vertices[i1].position) AddOriented(m, i0, i1, i2);
      if (m.vertices[i2].position != m.vertices[i3].position) AddOriented(m, i1, i3, i2);
    }
  }
}

// Latitude band of a sphere-like surface: the capsule is a sphere pulled apart at the equator.
void AddRoundBody(MeshData& m, int segments, int ringsPerCap, float halfCylinder) {
  // Fewer than three segments would enclose no volume, and zero rings would divide by zero below.
  segments = std::max(segments, 3);
  ringsPerCap = std::max(ringsPerCap, 1);
  const float r = 0.5f;
  const auto first = static_cast<uint32_t>(m.vertices.size());
  // A capsule needs one more row for its straight part: 6 rings per cap give 13 rows, so 14 rings
  // of vertices.
  const int rows = ringsPerCap * 2 + (halfCylinder > 0 ? 1 : 0);
  for (int row = 0; row <= rows; ++row) {
    // Angle from the top pole; the extra row of a capsule repeats the equator lower down.
    int ring = row;
    float shift = halfCylinder;
    // With 6 rings per cap, rows 6 and 7 both use ring 6, the equator, once shifted up and once
    // down. The band between them is the cylinder wall.
    if (halfCylinder > 0 && row > ringsPerCap) {
      ring = row - 1;
      shift = -halfCylinder;
    }
    const float theta = Math::kPi * static_cast<float>(ring) / static_cast<float>(ringsPerCap * 2);
    // Poles exactly on the axis, so their degenerate triangles are recognised and dropped.
    const bool pole = ring == 0 || ring == ringsPerCap * 2;
    const float y = pole ? (ring == 0 ? 1.0f : -1.0f) : std::cos(theta);
    const float ringRadius = pole ? 0.0f : std::sin(theta);
    // The first column is repeated at the end, because the seam needs both u = 0 and u = 1 at the
    // same place.
    for (int s = 0; s <= segments; ++s) {
      const float phi = 2 * Math::kPi * static_cast<float>(s) / static_cast<float>(segments);
      const Vector3 n(ringRadius * std::cos(phi), y, ringRadius * std::sin(phi));
      // n lies on the unit sphere, so it serves as the normal too. The shift moves only the
      // position, which leaves the normals of the caps round.
      const Vector3 p = n * r + Vector3(0, shift, 0);
      const Vector2 uv(static_cast<float>(s) / static_cast<float>(segments),
                       1 - static_cast<float>(row) / static_cast<float>(rows));
      m.vertices.push_back({p, n, uv});
    }
  }
  AddGrid(m, first, rows, segments);
}

}  // namespace

void MeshData::Bounds(Vector3& min, Vector3& max) const {
  if (vertices.empty()) {
    min = max = Vector3(0);
    return;
  }
  // Starts from a real vertex instead of zero, so a mesh away from the origin does not get bounds
  // stretched to include it.
  min = max = vertices.front().position;
  for (const auto& v : vertices) {
    min = glm::min(min, v.position);
    max = glm::max(max, v.position);
  }
}

namespace MeshPrimitives {

MeshData Box() {
  MeshData m;
  const float h = 0.5f;
  AddQuadFace(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});  // front
  AddQuadFace(m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});       // back
  AddQuadFace(m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});  // left
  AddQuadFace(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});       // right
  AddQuadFace(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});       // top
  AddQuadFace(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});  // bottom
  return m;
}

MeshData Ramp() {
  MeshData m;
  const float h = 0.5f;
  // The slope climbs equally in y and z, so its normal leans up and toward -z at 45 degrees.
  const Vector3 slope = glm::normalize(Vector3(0, 1, -1));
  AddQuadFace(m, {-h, -h, -h}, {-h, h, h}, {h, h, h}, {h, -h, -h}, slope);
  AddQuadFace(m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});
  AddQuadFace(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});
  // The sides are triangles because the wedge has no height at z = -h, which is also why it has no
  // front face.
  AddTriangleFace(m, {-h, -h, h}, {-h, h, h}, {-h, -h, -h}, {-1, 0, 0});
  AddTriangleFace(m, {h, -h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
  return m;
}

MeshData Quad() {
  MeshData m;
  const float h = 0.5f;
  // One-sided: there are no triangles facing +z.
  AddQuadFace(m, {-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}, {0, 0, -1});
  return m;
}

MeshData Cylinder(int segments) {
  segments = std::max(segments, 3);
  MeshData m;
  const float r = 0.5f, h = 1.0f;
  const auto side = static_cast<uint32_t>(m.vertices.size());
  for (int row = 0; row <= 1; ++row) {
    // Row 0 is the top, matching v = 1 there.
    const float y = row == 0 ? h : -h;
    for (int s = 0; s <= segments; ++s) {
      const float phi = 2 * Math::kPi * static_cast<float>(s) / static_cast<float>(segments);
      const Vector3 n(std::cos(phi), 0, std::sin(phi));
      m.vertices.push_back(
          {Vector3(n.x * r, y, n.z * r),
           n,
           {static_cast<float>(s) / static_cast<float>(segments), 1.0f - static_cast<float>(row)}});
    }
  }
  AddGrid(m, side, 1, segments);
  // The caps repeat the rim positions with vertical normals; sharing the side's vertices would
  // smooth the shading over the edge.
  for (const float y : {h, -h}) {
    const Vector3 n(0, y > 0 ? 1.0f : -1.0f, 0);
    const auto centre = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({Vector3(0, y, 0), n, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
      const float phi = 2 * Math::kPi * static_cast<float>(s) / static_cast<float>(segments);
      const float c = std::cos(phi), sn = std::sin(phi);
      m.vertices.push_back({Vector3(c * r, y, sn * r), n, {0.5f + 0.5f * c, 0.5f + 0.5f * sn}});
    }
    // The rim has segments + 1 vertices, so the last triangle needs no wrap to the first. With 24
    // segments it uses centre + 24 and centre + 25.
    for (int s = 0; s < segments; ++s)
      AddOriented(m, centre, centre + 1 + static_cast<uint32_t>(s), centre + 2 + static_cast<uint32_t>(s));
  }
  return m;
}

MeshData Sphere(int segments, int rings) {
  MeshData m;
  // Here rings counts from pole to pole, so 12 gives 6 per cap and an odd 7 rounds down to 6 in
  // total. Capsule passes its rings on as the count per cap.
  AddRoundBody(m, segments, std::max(rings / 2, 1), 0);
  return m;
}

MeshData Capsule(int segments, int rings) {
  MeshData m;
  AddRoundBody(m, segments, rings, 0.5f);
  return m;
}

// Names must match exactly; for an unknown one, out is left as it was.
bool Build(std::string_view name, MeshData& out) {
  if (name == "box") {
    out = Box();
  } else if (name == "ramp") {
    out = Ramp();
  } else if (name == "quad") {
    out = Quad();
  } else if (name == "cylinder") {
    out = Cylinder();
  } else if (name == "sphere") {
    out = Sphere();
  } else if (name == "capsule") {
    out = Capsule();
  } else if (name == "figure") {
    out = Figure();
  } else {
    return false;
  }
  return true;
}

const MeshData* Find(std::string_view name) {
  // Built once, never changed afterwards: every caller shares the same read-only copies.
  static const std::map<std::string, MeshData, std::less<>> kShared = [] {
    std::map<std::string, MeshData, std::less<>> all;
    // Build's result is ignored, so a name it does not know would leave an empty mesh in the
    // table. A new primitive has to be added both here and in Build.
    for (const char* n : {"box", "ramp", "quad", "cylinder", "sphere", "capsule", "figure"}) Build(n, all[n]);
    return all;
  }();
  // The transparent comparator lets the map search by string_view without creating a string.
  auto it = kShared.find(name);
  return it == kShared.end() ? nullptr : &it->second;
}

}  // namespace MeshPrimitives

}  // namespace Engine
