#include "engine/render/shadow_footprint.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace {

using Engine::ShadowFootprint;
using Engine::TexelRect;
using Engine::Vector3;

// The sun straight overhead at 10 units up, a box 20 units across and 20 deep down to y = -10:
// 1024 texels over 20 units, the map's x along the world's x and its y along the world's z.
class ShadowFootprintTest : public ::testing::Test {
 protected:
  static constexpr int kMap = 1024;
  ShadowFootprintTest()
      : footprint(glm::orthoLH_NO(-10.0f, 10.0f, -10.0f, 10.0f, 0.0f, 20.0f) *
                      glm::lookAtLH(Vector3(0, 10, 0), Vector3(0), Vector3(0, 0, 1)),
                  kMap) {}

  // The texels a sphere on the ground covers, seen from overhead.
  static TexelRect Under(float x, float z, float radius) {
    const float perUnit = kMap / 20.0f;
    auto at = [&](float v) { return static_cast<int>(std::round((v + 10) * perUnit)); };
    return {at(x - radius), at(z - radius), at(x + radius), at(z + radius)};
  }

  ShadowFootprint footprint;
};

TEST_F(ShadowFootprintTest, NothingInTheBoxToShadowNeedsNoPass) {
  footprint.AddReceiver({0, -30, 0}, 1);  // below the box
  footprint.AddReceiver({25, 0, 0}, 1);   // beside it
  EXPECT_TRUE(footprint.Empty());
  EXPECT_FALSE(footprint.Reaches({0, 0, 0}, 100));
}

// The rectangle holds every receiver with room for its lookups, and stays small: a few
// receivers a few units apart need a few percent of the map, not all of it.
TEST_F(ShadowFootprintTest, TheRectangleHoldsEveryReceiverAndLittleElse) {
  footprint.AddReceiver({0, 0, 0}, 1);
  footprint.AddReceiver({3, -2, 4}, 0.5f);
  footprint.AddReceiver({40, 0, 0}, 1);  // outside the box: no part of the map for it
  ASSERT_FALSE(footprint.Empty());
  const TexelRect rect = footprint.Texels();
  for (const TexelRect& r : {Under(0, 0, 1), Under(3, 4, 0.5f)}) {
    EXPECT_TRUE(rect.x0 <= r.x0 && rect.x1 >= r.x1 && rect.y0 <= r.y0 && rect.y1 >= r.y1)
        << r.x0 << " " << r.y0 << " " << r.x1 << " " << r.y1;
  }
  EXPECT_LT(rect.Width() * rect.Height(), kMap * kMap / 10);
}

struct CasterCase {
  const char* what;
  Vector3 centre;
  float radius;
  bool reaches;
};

TEST_F(ShadowFootprintTest, OnlyCastersOverTheRectangleAreDrawn) {
  footprint.AddReceiver({0, -1, 0}, 1);
  const CasterCase cases[] = {
      {"over the receiver", {0, 5, 0}, 0.5f, true},
      {"the receiver itself", {0, -1, 0}, 1, true},
      {"overlapping its edge", {1.4f, 0, 0}, 0.5f, true},
      {"just clear of its edge", {1.7f, 0, 0}, 0.5f, false},
      {"off to the side", {5, 0, 5}, 0.5f, false},
      {"past the box's far side", {0, -15, 0}, 0.5f, false},
      {"behind the sun", {0, 12, 0}, 0.5f, false},
  };
  for (const CasterCase& c : cases) EXPECT_EQ(footprint.Reaches(c.centre, c.radius), c.reaches) << c.what;
}

}  // namespace
