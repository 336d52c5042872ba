#include "engine/figure_mesh.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

using Engine::MeshData;
using Engine::Vector3;

// Every triangle faces the way its vertices' normals say (clockwise seen from the front) and
// has an area: a wrong turn of the strip shows as a hole once back faces are culled.
TEST(FigureMesh, EveryTriangleFacesOutwardsAndNoneIsDegenerate) {
  using Engine::MeshPrimitives::CoarseFigure;
  using Engine::MeshPrimitives::Figure;
  using Engine::MeshPrimitives::TinyFigure;
  for (const MeshData& m :
       {Figure(3), Figure(12), Figure(24), CoarseFigure(3), CoarseFigure(8), TinyFigure()}) {
    ASSERT_GT(m.TriangleCount(), 0);
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
      const auto& a = m.vertices[m.indices[i]];
      const auto& b = m.vertices[m.indices[i + 1]];
      const auto& c = m.vertices[m.indices[i + 2]];
      const Vector3 face = glm::cross(b.position - a.position, c.position - a.position);
      EXPECT_GT(glm::length(face), 1e-7f) << "triangle " << i / 3 << " of " << m.TriangleCount();
      EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f)
          << "triangle " << i / 3 << " of " << m.TriangleCount();
    }
  }
}

// The proportions the crowd template's scale is written for: a unit tall, half a unit across,
// a head narrower than the body on top of it; the coarse figure stands in for it, so it keeps them.
TEST(FigureMesh, StandsOnTheOriginAUnitTallWithANarrowerHeadOnTop) {
  for (const MeshData& m : {Engine::MeshPrimitives::Figure(), Engine::MeshPrimitives::CoarseFigure()}) {
    Vector3 min, max;
    m.Bounds(min, max);
    EXPECT_NEAR(min.y, 0.0f, 1e-6f);
    EXPECT_NEAR(max.y, 1.0f, 1e-6f);
    EXPECT_NEAR(max.x - min.x, 0.5f, 1e-3f);
    float headRadius = 0, neckRadius = 1;
    for (const auto& v : m.vertices) {
      const float r = std::hypot(v.position.x, v.position.z);
      if (v.position.y > 0.7f) headRadius = std::max(headRadius, r);
      if (v.position.y > 0.6f && v.position.y < 0.66f && r > 0.01f) neckRadius = std::min(neckRadius, r);
    }
    EXPECT_LT(headRadius, 0.2f);
    EXPECT_GT(headRadius, neckRadius);
  }
  EXPECT_NE(Engine::MeshPrimitives::Find("figure"), nullptr);
}

}  // namespace
