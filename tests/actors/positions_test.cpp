/*
 * These tests pin down where crowd layouts place their points and how a spawner uses them. A
 * layout turns an index into a 2D point or refuses it, and it can also walk its usable points in
 * one pass. The early tests compare rings, rows and a ground grid with worked coordinates or
 * sizes, and one checks that the two ways of asking agree exactly. The later tests put a spawner
 * on top of a layout, first counting the points it visits, then comparing the placed characters
 * with a probe object. The grid has to run Setup before it holds any position.
 */
#include "actors/positions.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "actors/ai_spawner.h"

namespace {

// x and y are compared even when ok is false, so a refused index has an expected position too.
struct Expected {
  int32_t index;
  bool ok;
  float x, y;
};

// GoogleTest builds a new fixture for each test, so objects and edited counts in one scene never
// reach another test.
class LayoutTest : public ::testing::Test {
 protected:
  template <class T>
  void Check(T& layout, const std::vector<Expected>& cases) {
    for (const auto& c : cases) {
      // Starts away from the origin so that a refused index must write (0, 0) itself: the cases
      // with ok false expect zeros, and an untouched 9 would fail them.
      Engine::Vector2 p{9, 9};
      int32_t layer = -1;
      EXPECT_EQ(layout.GetPositionForIndex(c.index, p, layer), c.ok) << "index " << c.index;
      EXPECT_NEAR(p.x, c.x, 1e-4) << "index " << c.index;
      EXPECT_NEAR(p.y, c.y, 1e-4) << "index " << c.index;
    }
  }
  Engine::Scene scene;
};

TEST_F(LayoutTest, CirclesFillRingsInOrder) {
  auto& circles = scene.CreateGameObject("c").AddComponent<CirclePositions>();
  // The second ring holds 5 places, so its step is 360 / 5 = 72 degrees. Radii start at 3 and grow
  // by 1.5 a ring. Index 6 opens the third ring (1 + 5 before it), and index 66 the sixth (1 + 5 +
  // 10 + 20 + 30 before it), at 3 + 5 * 1.5 = 10.5.
  const float r72 = 72 * 0.017453292f;
  Check(circles, {{0, true, 3, 0},
                  {1, true, 4.5f, 0},
                  {2, true, 4.5f * std::cos(r72), 4.5f * std::sin(r72)},
                  {6, true, 6, 0},
                  {66, true, 10.5f, 0},
                  {500, true, 10.5f, 0}});  // 360 / 1000 truncates to 0: all on one point
  // Eight places in all, so the last valid index is 7 and index 8 is refused. Index 1 skips the
  // empty ring and lands on radius 3 + 2 * 1.5 = 6.
  circles.characCirclesCounts = {1, 0, 7};
  const float r51 = 51 * 0.017453292f;
  // The empty ring still widens the next one; 360 / 7 truncates to 51 degrees.
  Check(circles, {{1, true, 6, 0}, {2, true, 6 * std::cos(r51), 6 * std::sin(r51)}, {8, false, 0, 0}});
}

TEST_F(LayoutTest, LinesFillRowsFromTheMiddleOutwards) {
  auto& lines = scene.CreateGameObject("l").AddComponent<LinesPositions>();
  // A row with an odd count has a place at x = 0 and then alternates left and right: 0, -1, 1, -2,
  // 2. An even count has no middle place and starts half a step to the right: 0.5, -0.5 and so on,
  // so the tenth place, index 15, is at -4.5. The rows hold 16 places, which makes index 16 the
  // first one refused.
  lines.characLineCounts = {1, 5, 10};
  Check(lines, {{0, true, 0, 3},
                {1, true, 0, 4.5f},
                {2, true, -1, 4.5f},
                {3, true, 1, 4.5f},
                {4, true, -2, 4.5f},
                {5, true, 2, 4.5f},
                {6, true, 0.5f, 6},
                {7, true, -0.5f, 6},
                {15, true, -4.5f, 6},
                {16, false, 0, 0}});
}

// A spawner walks rings and rows in one pass; it must place exactly what asking index after
// index places, to the bit, whatever the counts.
TEST_F(LayoutTest, OnePassGivesWhatEachIndexGives) {
  auto& circles = scene.CreateGameObject("c").AddComponent<CirclePositions>();
  auto& lines = scene.CreateGameObject("l").AddComponent<LinesPositions>();
  lines.dx = 0.6f;
  // The lists cover empty, negative and missing rings as well as ordinary ones. The largest sum is
  // 1066, so a count of 5000 runs every layout dry, while 9 stops partway through a row: in the
  // first list 1 + 5 are used up and 3 come from the third.
  const std::vector<std::vector<int32_t>> countLists = {
      {1, 5, 10, 20, 30, 1000}, {12, 18, 25, 32, 40, 360, 360}, {1, 0, 7}, {0}, {}, {4, -3, 6, 2}, {7, 1000}};
  for (IPositionsProvider* layout :
       {static_cast<IPositionsProvider*>(&circles), static_cast<IPositionsProvider*>(&lines)}) {
    for (const auto& counts : countLists) {
      circles.characCirclesCounts = lines.characLineCounts = counts;
      for (int32_t count : {0, 1, 9, 300, 5000}) {
        std::vector<std::pair<int32_t, Engine::Vector2>> expected, got;
        // Builds the reference the slow way. The limit applies to accepted positions, not to
        // indices tried, so a refused index does not use up the count.
        for (int32_t i = 0;
             i < layout->GetMaxPositionCount() && static_cast<int32_t>(expected.size()) < count; ++i) {
          Engine::Vector2 p;
          int32_t layer = 0;
          if (layout->GetPositionForIndex(i, p, layer)) expected.emplace_back(i, p);
        }
        const int32_t found = layout->ForEachPosition(
            count, [&](const Engine::Vector2& p, int32_t i) { got.emplace_back(i, p); });
        EXPECT_EQ(found, static_cast<int32_t>(expected.size()));
        // Must stop the test on a mismatch, because the loop below indexes both lists with the
        // same k.
        ASSERT_EQ(got.size(), expected.size()) << counts.size() << " rings, count " << count;
        for (std::size_t k = 0; k < got.size(); ++k) {
          EXPECT_EQ(got[k].first, expected[k].first);
          // Exact equality on purpose: a tolerance would hide a one-pass walk that rounds
          // differently.
          EXPECT_EQ(got[k].second.x, expected[k].second.x) << "index " << got[k].first;
          EXPECT_EQ(got[k].second.y, expected[k].second.y) << "index " << got[k].first;
        }
      }
    }
  }
}

// Ground 10.9 units wide both ways; the spacing is a designer's typo or not.
TEST_F(LayoutTest, GridSizeStaysWithinWhatAnIndexCanName) {
  struct Case {
    float spacing;
    int32_t columns, maxCount;
  };
  Engine::GameObject& ground = scene.CreateGameObject("Ground");
  ground.Transform().SetLocalScale({10.9f, 1, 10.9f});
  ground.AddComponent<Engine::MeshCollider>().mesh = "box";
  // A spawner walks the grid with a ray cast per point: past the bound the points are not used.
  constexpr int32_t kBound = Engine::DesignerLimits::kGridPoints;
  // 10.9 / 2 = 5.45 gives 5 whole columns and 25 points. At 1e-5 the 1090000 columns still fit an
  // int32_t but their square does not, so the point count stops at the bound. At 1e-30 even the
  // column count is held at INT32_MAX. Zero, negative and NaN spacings must give an empty grid.
  for (const Case& c : {Case{2, 5, 25}, Case{1e-5f, 1090000, kBound}, Case{1e-30f, INT32_MAX, kBound},
                        Case{0, 0, 0}, Case{-1, 0, 0}, Case{std::nanf(""), 0, 0}}) {
    auto& grid = scene.CreateGameObject("g").AddComponent<GroundGridSpawner>();
    grid.groundParent = &ground.Transform();
    grid.gridSpacing = c.spacing;
    grid.Setup();
    EXPECT_EQ(grid.columnCount, c.columns) << c.spacing;
    EXPECT_EQ(grid.lineCount, c.columns) << c.spacing;
    EXPECT_EQ(grid.GetMaxPositionCount(), c.maxCount) << c.spacing;
  }
}

// Until Setup has measured the ground, the grid must report no points and refuse even index 0.
TEST_F(LayoutTest, GridWithoutSetupHasNoPosition) {
  auto& grid = scene.CreateGameObject("g").AddComponent<GroundGridSpawner>();
  EXPECT_EQ(grid.GetMaxPositionCount(), 0);
  Engine::Vector2 p;
  int32_t layer = 0;
  EXPECT_FALSE(grid.GetPositionForIndex(0, p, layer));
}

// Every other index unusable, as grid points over holes are.
class EveryOtherPosition : public IPositionsProvider {
 public:
  bool GetPositionForIndex(int32_t index, Engine::Vector2& position, int32_t& layerIndex) override {
    position = {index % 2 == 0 ? static_cast<float>(index) : 0.0f, 0};
    layerIndex = 0;
    return index % 2 == 0;
  }
  // Counts indices, not usable positions: of these 10 only 0, 2, 4, 6 and 8 are accepted.
  int32_t GetMaxPositionCount() override { return 10; }
};

TEST_F(LayoutTest, ASpawnerMakesUpForUnusablePositionsUntilTheLayoutRunsOut) {
  Engine::GameObject& go = scene.CreateGameObject("s");
  auto& spawner = go.AddComponent<AISpawner>();
  spawner.positionsProvider = &go.AddComponent<EveryOtherPosition>();
  struct Case {
    int32_t count;
    std::vector<int32_t> indices;
  };
  // A count of 3 has to reach index 4, since 1 and 3 are refused. A count of 8 ends with 5, and
  // the return value reports the number found, not the number asked for.
  for (const Case& c : {Case{0, {}}, Case{3, {0, 2, 4}}, Case{8, {0, 2, 4, 6, 8}}}) {
    std::vector<int32_t> indices;
    spawner.count = c.count;
    const int32_t found = spawner.ForeachSpawnPos([&](const Engine::Vector3& at, int32_t i) {
      // The spawner has no parent and is never moved, so the world x equals the layout's x, which
      // this layout sets to the index.
      EXPECT_EQ(at.x, static_cast<float>(i));
      indices.push_back(i);
    });
    EXPECT_EQ(indices, c.indices) << "count " << c.count;
    EXPECT_EQ(found, static_cast<int32_t>(c.indices.size())) << "count " << c.count;
  }
  // Rings and rows hold the sum of their counts, so a spawner asking for more stops there.
  auto& circles = go.AddComponent<CirclePositions>();
  circles.characCirclesCounts = {1, 0, 7};
  spawner.positionsProvider = &circles;
  spawner.count = 20;
  EXPECT_EQ(spawner.ForeachSpawnPos([](const Engine::Vector3&, int32_t) {}), 8);
}

// The spawner takes its parent's space once for the whole crowd: every character must still
// stand exactly where placing it at its world point, facing world -z, puts it, on a level that
// is moved, turned and mirrored.
TEST_F(LayoutTest, SpawnedCharactersStandWhereTheirWorldPointAndFacingPutThem) {
  scene.CreateGameObject("Registry").AddComponent<AIManager>();
  Engine::GameObject& level = scene.CreateGameObject("Level");
  level.Transform().SetLocalPosition({3.5f, -1.25f, 7});
  level.Transform().SetLocalRotation(Engine::Math::Euler({4, 30, -6}));
  level.Transform().SetLocalScale({-1, 1, 1});
  Engine::GameObject& character = scene.CreateGameObject("Character");
  // The size check below holds only if the template itself is not in allAis.
  character.SetActive(false);
  AI& prefab = character.AddComponent<AI>();
  Engine::GameObject& go = scene.CreateGameObject("Spawner", &level.Transform());
  go.Transform().SetLocalPosition({1.3f, 0, -2.7f});
  auto& spawner = go.AddComponent<AISpawner>();
  spawner.positionsProvider = &go.AddComponent<CirclePositions>();
  spawner.forcePrefab = &prefab;
  spawner.count = 40;
  std::vector<Engine::Vector3> points;
  // Collected with the same walk before spawning, so that character i can be matched with point i.
  spawner.ForeachSpawnPos([&](const Engine::Vector3& at, int32_t) { points.push_back(at); });
  spawner.Spawn(nullptr);
  const std::vector<AI*>& crowd = AIManager::Instance()->allAis;
  ASSERT_EQ(crowd.size(), points.size());
  // The probe shares the level as parent, so setting its world position and rotation yields the
  // local values expected of a character. Local values are compared exactly.
  Engine::Transform& probe = scene.CreateGameObject("Probe", &level.Transform()).Transform();
  for (std::size_t i = 0; i < crowd.size(); ++i) {
    probe.SetPosition(points[i]);
    probe.SetRotation(Engine::Math::Euler({0, 180, 0}));
    const Engine::Transform& t = crowd[i]->Transform();
    EXPECT_EQ(t.Parent(), &level.Transform());
    EXPECT_TRUE(t.LocalPosition() == probe.LocalPosition()) << "character " << i;
    EXPECT_TRUE(t.LocalRotation() == probe.LocalRotation()) << "character " << i;
  }
}

}  // namespace
