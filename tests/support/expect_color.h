#pragma once
// Colours compared channel by channel, so a failure names the channel that is off.

#include <gtest/gtest.h>

#include "engine/math.h"

namespace TestSupport {

inline void ExpectColorNear(const Engine::Color& actual, const Engine::Color& expected,
                            float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.r, expected.r, tolerance);
  EXPECT_NEAR(actual.g, expected.g, tolerance);
  EXPECT_NEAR(actual.b, expected.b, tolerance);
  EXPECT_NEAR(actual.a, expected.a, tolerance);
}

}  // namespace TestSupport
