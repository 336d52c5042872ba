#include "actors/positions.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <fmt/format.h>

namespace {
// The ring (or row) holding an index, and the index within it; false past the last one.
bool FindLayer(const std::vector<int32_t>& counts, int32_t index, std::size_t& layer, int32_t& k) {
  int64_t before = 0;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    if (index < before + counts[i]) {
      layer = i;
      k = static_cast<int32_t>(index - before);
      return true;
    }
    before += counts[i];
  }
  return false;
}

// Whole grid steps along a side. A tiny spacing asks for more steps than an index can name, so
// the count stops at the largest one; a spacing that is not positive gives none.
int32_t CellCount(float size, float spacing) {
  if (!(spacing > 0)) return 0;
  const float cells = size / spacing;
  if (!(cells >= 0)) return 0;
  if (cells >= 2147483648.0f) return INT32_MAX;
  return static_cast<int32_t>(cells);
}

// Whether every place of the rings (or rows) is the index after the one before: a negative count
// moves the places after it back, as FindLayer reads it, so such a list is asked index by index.
bool Contiguous(const std::vector<int32_t>& counts) {
  return std::all_of(counts.begin(), counts.end(), [](int32_t c) { return c >= 0; });
}

// The first count places of contiguous rings (or rows), ring by ring, each with its index.
template <class Point>
int32_t EachInLayers(const std::vector<int32_t>& counts, int32_t count,
                     const IPositionsProvider::PositionAction& action, Point point) {
  int32_t found = 0;
  for (std::size_t ring = 0; ring < counts.size() && found < count; ++ring)
    for (int32_t k = 0; k < counts[ring] && found < count; ++k, ++found) action(point(ring, k), found);
  return found;
}

// Every index the rings (or rows) hold.
int32_t TotalCount(const std::vector<int32_t>& counts) {
  int64_t total = 0;
  for (int32_t c : counts) total += std::max(c, 0);
  return static_cast<int32_t>(std::min<int64_t>(total, INT_MAX));
}
}  // namespace

int32_t CirclePositions::GetMaxPositionCount() {
  return TotalCount(characCirclesCounts);
}

int32_t LinesPositions::GetMaxPositionCount() {
  return TotalCount(characLineCounts);
}

int32_t IPositionsProvider::ForEachPosition(int32_t count, const PositionAction& action) {
  const int32_t max = GetMaxPositionCount();
  int32_t found = 0;
  for (int32_t i = 0; i < max && found < count; ++i) {
    Engine::Vector2 p;
    int32_t layer = 0;
    if (!GetPositionForIndex(i, p, layer)) continue;
    action(p, i);
    ++found;
  }
  return found;
}

Engine::Vector2 CirclePositions::PointOf(std::size_t ring, int32_t k) const {
  const float radius = minRadius + circlesRadiusInc * static_cast<float>(ring);
  const int32_t step = 360 / characCirclesCounts[ring];  // truncated, as designers expect
  const float angle = static_cast<float>(k * step) * 0.017453292f;
  return {std::cos(angle) * radius, std::sin(angle) * radius};
}

bool CirclePositions::GetPositionForIndex(int32_t index, Engine::Vector2& position, int32_t& layerIndex) {
  std::size_t ring = 0;
  int32_t k = 0;
  position = {0, 0};
  if (index < 0 || !FindLayer(characCirclesCounts, index, ring, k)) return false;
  position = PointOf(ring, k);
  layerIndex = k;
  return true;
}

int32_t CirclePositions::ForEachPosition(int32_t count, const PositionAction& action) {
  if (!Contiguous(characCirclesCounts)) return IPositionsProvider::ForEachPosition(count, action);
  return EachInLayers(characCirclesCounts, count, action,
                      [this](std::size_t ring, int32_t k) { return PointOf(ring, k); });
}

Engine::Vector2 LinesPositions::PointOf(std::size_t row, int32_t k) const {
  const float dy = minDy + incDy * static_cast<float>(row);
  const int32_t n = characLineCounts[row];
  const float sign = k % 2 == 0 ? 1.0f : -1.0f;
  const float x = n % 2 == 0 ? sign * dx * (static_cast<float>(k / 2) + 0.5f)
                             : sign * dx * std::floor(static_cast<float>(k + 1) * 0.5f);
  return {x, dy};
}

bool LinesPositions::GetPositionForIndex(int32_t index, Engine::Vector2& position, int32_t& layerIndex) {
  std::size_t row = 0;
  int32_t k = 0;
  position = {0, 0};
  if (index < 0 || !FindLayer(characLineCounts, index, row, k)) return false;
  position = PointOf(row, k);
  layerIndex = static_cast<int32_t>(row);
  return true;
}

int32_t LinesPositions::ForEachPosition(int32_t count, const PositionAction& action) {
  if (!Contiguous(characLineCounts)) return IPositionsProvider::ForEachPosition(count, action);
  return EachInLayers(characLineCounts, count, action,
                      [this](std::size_t row, int32_t k) { return PointOf(row, k); });
}

void GroundGridSpawner::Awake() {
  const int ball = Engine::PhysicsLayers::NameToLayer("Ball");
  castLayerMask = ball >= 0 ? ~(1u << ball) : ~0u;
  groundLayer = Engine::PhysicsLayers::NameToLayer("Ground");
  groundLayerMask = groundLayer >= 0 ? 1u << groundLayer : 0u;
}

void GroundGridSpawner::Setup() {
  Engine::Physics::SyncTransforms();
  // The box starts at the world origin, so the origin is always inside.
  boundsMin = boundsMax = Engine::Vector3(0);
  if (groundParent) {
    std::vector<Engine::MeshCollider*> meshes;
    groundParent->GameObject().GetComponentsInChildren(meshes, false);
    for (Engine::MeshCollider* m : meshes) {
      if (!m->Enabled()) continue;
      Engine::Vector3 lo, hi;
      m->Bounds(lo, hi);
      boundsMin = glm::min(boundsMin, lo);
      boundsMax = glm::max(boundsMax, hi);
    }
  }
  const Engine::Vector3 size = boundsMax - boundsMin;
  columnCount = CellCount(size.x, gridSpacing);
  lineCount = CellCount(size.z, gridSpacing);
  const Engine::Vector3 p = Transform().Position();
  Transform().SetPosition({boundsMin.x, p.y, boundsMin.z});
  const int64_t points = int64_t{columnCount} * lineCount;
  maxCount = static_cast<int32_t>(std::min<int64_t>(points, Engine::DesignerLimits::kGridPoints));
  if (points > Engine::DesignerLimits::kGridPoints)
    Engine::Log::Error(
        fmt::format("gridSpacing {0} makes {1} grid points on this ground; only the first {2} are "
                    "used",
                    gridSpacing, points, Engine::DesignerLimits::kGridPoints),
        this);
}

bool GroundGridSpawner::GetPositionForIndex(int32_t index, Engine::Vector2& position, int32_t& layerIndex) {
  position = {0, 0};
  if (columnCount <= 0) return false;
  const int32_t row = index / columnCount;
  const int32_t column = index - row * columnCount;
  // Cell centres, not corners: the first row and column would stand on the ground's rim, where
  // the probe grazes the edge and the walls around it.
  position = {gridSpacing * (static_cast<float>(column) + 0.5f),
              gridSpacing * (static_cast<float>(row) + 0.5f)};
  layerIndex = row;
  const Engine::Vector3 probe =
      Transform().Position() + Engine::Vector3(position.x, 0, position.y) + Engine::Vector3(0, 20, 0);
  const Engine::Vector3 down(0, -1, 0);
  if (!Engine::Physics::Raycast(probe, down, 25, groundLayerMask)) return false;
  const int count = Engine::Physics::SphereCastNonAlloc(probe, 0.5f, down, hits, 25, castLayerMask);
  for (int i = 0; i < count; ++i) {
    const Engine::Collider* c = hits[static_cast<std::size_t>(i)].collider;
    if (c && c->GameObject().Layer() != groundLayer) return false;
  }
  return true;
}
