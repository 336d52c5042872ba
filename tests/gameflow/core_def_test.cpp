/*
 * The tests check which band of a progression a level index falls into. Each band covers as many
 * consecutive indices as its count, and GetLevel returns a pointer to the matching band, or null
 * if there is none. Indices outside the covered range go to the first or the last band.
 */
#include "gameflow/core_def.h"

#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "progression_builder.h"

namespace {

using TestSupport::ProgressionBuilder;

struct BandCase {
  std::vector<int32_t> counts;
  int64_t index;
  int expectedBand;
};

class GetLevelBands : public ::testing::TestWithParam<BandCase> {};

TEST_P(GetLevelBands, IndexFallsIntoItsBand) {
  const BandCase& c = GetParam();
  ProgressionBuilder b;
  for (int32_t count : c.counts) b.AddBand(count, 1);
  const LevelDef* level = b.core.GetLevel(c.index);
  ASSERT_NE(level, nullptr);
  // Subtracting the start of the vector turns the returned pointer into a band number, which works
  // only because GetLevel points into levels itself and not at a copy.
  EXPECT_EQ(level - b.progression.levels.data(), c.expectedBand);
}

// Counts 5, 10 and 3 cover the indices 0-4, 5-14 and 15-17. Index 1000 stays in band 2 and -1 in
// band 0, and the two int64 limits must come out the same way without overflowing.
INSTANTIATE_TEST_SUITE_P(CoreDef, GetLevelBands,
                         ::testing::Values(BandCase{{5, 10, 3}, 0, 0}, BandCase{{5, 10, 3}, 4, 0},
                                           BandCase{{5, 10, 3}, 5, 1}, BandCase{{5, 10, 3}, 14, 1},
                                           BandCase{{5, 10, 3}, 15, 2}, BandCase{{5, 10, 3}, 17, 2},
                                           BandCase{{5, 10, 3}, 1000, 2}, BandCase{{5, 10, 3}, -1, 0},
                                           BandCase{{5, 10, 3}, std::numeric_limits<int64_t>::min(), 0},
                                           BandCase{{5, 10, 3}, std::numeric_limits<int64_t>::max(), 2},
                                           // A band of width 0 is skipped unless it is the last one.
                                           BandCase{{5, 0, 3}, 5, 2}, BandCase{{5, 0}, 5, 1},
                                           BandCase{{5, 0}, 4, 0}));

TEST(CoreDefGetLevel, NoBandOrNoProgressionGivesNothing) {
  ProgressionBuilder b;
  EXPECT_EQ(b.core.GetLevel(0), nullptr);
  CoreDef orphan;
  EXPECT_EQ(orphan.GetLevel(0), nullptr);
}

}  // namespace
