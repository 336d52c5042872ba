#include "engine/figure_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Engine::MeshPrimitives {
namespace {

struct ProfilePoint {
  float radius;
  float y;
};

constexpr int kMostHeadRings = 6;

// Keeps the winding rule (cross(b - a, c - a) along the normal) whatever order the strip gave.
void AddTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
  const Vector3& pa = m.vertices[a].position;
  const Vector3 n = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal;
  const Vector3 face = glm::cross(m.vertices[b].position - pa, m.vertices[c].position - pa);
  if (glm::dot(face, n) < 0) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

// Turns a profile (bottom to top, radius then height) around the y axis. Normals come from the
// profile's slope, so the silhouette shades smoothly; the flat base gets its own ring of
// vertices, so its edge stays sharp.
void AddLathe(MeshData& m, const ProfilePoint* profile, int count, int segments) {
  const auto first = static_cast<uint32_t>(m.vertices.size());
  for (int i = 0; i < count; ++i) {
    const ProfilePoint prev = profile[std::max(i - 1, 0)];
    const ProfilePoint next = profile[std::min(i + 1, count - 1)];
    // The normal of the profile is its tangent turned outwards: (dy, -dr).
    const float dr = next.radius - prev.radius;
    const float dy = next.y - prev.y;
    const float length = std::sqrt(dr * dr + dy * dy);
    const float nr = length > 0 ? dy / length : 1.0f;
    const float ny = length > 0 ? -dr / length : 0.0f;
    for (int s = 0; s <= segments; ++s) {
      const float phi = 2 * Math::kPi * static_cast<float>(s) / static_cast<float>(segments);
      const float c = std::cos(phi);
      const float sn = std::sin(phi);
      m.vertices.push_back({Vector3(profile[i].radius * c, profile[i].y, profile[i].radius * sn),
                            Vector3(nr * c, ny, nr * sn),
                            Vector2(static_cast<float>(s) / static_cast<float>(segments), profile[i].y)});
    }
  }
  const auto columns = static_cast<uint32_t>(segments + 1);
  for (int r = 0; r + 1 < count; ++r) {
    for (int s = 0; s < segments; ++s) {
      const uint32_t i0 = first + static_cast<uint32_t>(r) * columns + static_cast<uint32_t>(s);
      const uint32_t i1 = i0 + 1;
      const uint32_t i2 = i0 + columns;
      const uint32_t i3 = i2 + 1;
      // A ring of radius 0 is a pole: its side of the quad collapses to a point.
      if (profile[r].radius > 0) AddTriangle(m, i0, i2, i1);
      if (profile[r + 1].radius > 0) AddTriangle(m, i1, i2, i3);
    }
  }
}

void AddBase(MeshData& m, float radius, int segments) {
  const auto centre = static_cast<uint32_t>(m.vertices.size());
  m.vertices.push_back({Vector3(0), Vector3(0, -1, 0), Vector2(0.5f, 0.5f)});
  for (int s = 0; s <= segments; ++s) {
    const float phi = 2 * Math::kPi * static_cast<float>(s) / static_cast<float>(segments);
    m.vertices.push_back({Vector3(radius * std::cos(phi), 0, radius * std::sin(phi)), Vector3(0, -1, 0),
                          Vector2(0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi))});
  }
  for (int s = 0; s < segments; ++s) {
    const uint32_t a = centre + 1 + static_cast<uint32_t>(s);
    AddTriangle(m, centre, a, a + 1);
  }
}

}  // namespace

namespace {

MeshData BuildFigure(int segments, const ProfilePoint* body, int bodyCount, int headRings) {
  segments = std::max(segments, 3);
  MeshData m;
  AddLathe(m, body, bodyCount, segments);
  AddBase(m, body[0].radius, segments);
  // The head: a sphere of radius 0.18 resting on the neck.
  ProfilePoint head[kMostHeadRings * 2 + 1];
  for (int i = 0; i <= headRings * 2; ++i) {
    const float theta = Math::kPi * static_cast<float>(i) / static_cast<float>(headRings * 2);
    head[i] = {i == 0 || i == headRings * 2 ? 0.0f : 0.18f * std::sin(theta),
               0.82f - 0.18f * std::cos(theta)};
  }
  AddLathe(m, head, headRings * 2 + 1, segments);
  return m;
}

}  // namespace

MeshData Figure(int segments) {
  // Feet, hips, a waist, shoulders and the neck.
  static constexpr ProfilePoint kBody[] = {{0.20f, 0.0f},  {0.24f, 0.06f}, {0.25f, 0.22f}, {0.21f, 0.38f},
                                           {0.23f, 0.50f}, {0.20f, 0.58f}, {0.09f, 0.64f}, {0.0f, 0.66f}};
  return BuildFigure(segments, kBody, static_cast<int>(std::size(kBody)), kMostHeadRings);
}

MeshData CoarseFigure(int segments, int headRings) {
  // The same hips, waist, shoulders and neck; the feet's flare and the shoulders' slope go.
  static constexpr ProfilePoint kBody[] = {{0.20f, 0.0f},  {0.25f, 0.22f}, {0.21f, 0.38f},
                                           {0.23f, 0.50f}, {0.09f, 0.64f}, {0.0f, 0.66f}};
  return BuildFigure(segments, kBody, static_cast<int>(std::size(kBody)),
                     std::clamp(headRings, 1, kMostHeadRings));
}

MeshData TinyFigure() {
  // Feet, hips, neck, the head's widest and its top: the full figure's bounds in five rings.
  static constexpr ProfilePoint kOutline[] = {
      {0.20f, 0.0f}, {0.25f, 0.3f}, {0.10f, 0.64f}, {0.18f, 0.82f}, {0.0f, 1.0f}};
  constexpr int kSegments = 4;
  MeshData m;
  AddLathe(m, kOutline, static_cast<int>(std::size(kOutline)), kSegments);
  AddBase(m, kOutline[0].radius, kSegments);
  return m;
}

}  // namespace Engine::MeshPrimitives
