/*
 * Checks TC_ASSERT with a counter that shows how often the condition ran and, where asserts are
 * on, a death test that matches the printed text.
 */
#include "engine/assert.h"

#include <csignal>
#include <string>

#include <gtest/gtest.h>

// The player's build must not pay for the checks, nor depend on what they call.
TEST(Assert, EvaluatesItsConditionOnceWhenOnAndNeverWhenOff) {
  int evaluations = 0;
  const auto counted = [&evaluations](bool value) {
    ++evaluations;
    return value;
  };
  TC_ASSERT(counted(true), "holds");
  EXPECT_EQ(evaluations, TILTCRUSH_ASSERTS ? 1 : 0);
}

#if TILTCRUSH_ASSERTS
TEST(AssertDeathTest, ABrokenConditionPrintsItsTextWhyFileAndLineThenAborts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // __LINE__ + 2 must land on the EXPECT_EXIT line, so keep the distance between them.
  const std::string expected = "assert_test\\.cpp:" + std::to_string(__LINE__ + 2) +
                               ": assertion failed: 1 \\+ 1 == 3 \\(sums add up\\)";
  EXPECT_EXIT(TC_ASSERT(1 + 1 == 3, "sums add up"), testing::KilledBySignal(SIGABRT), expected);
}
#endif
