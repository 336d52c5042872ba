#pragma once
// Where a spawner puts its characters: layouts that turn a character number into a 2D offset in
// the ground plane (x, then world z).
//
//   IPositionsProvider — the layout interface
//   CirclePositions    — concentric rings around the spawner
//   LinesPositions     — rows along world z, each filled from its middle outwards
//   GroundGridSpawner  — a grid over the section's ground meshes, keeping points over bare ground

#include <array>
#include <climits>
#include <functional>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "gameflow/core_behaviour.h"

class IPositionsProvider : public CoreBehaviour {
 public:
  // False when the layout has no usable position for that index (position is then zero).
  virtual bool GetPositionForIndex(int32_t index, Engine::Vector2& position, int32_t& layerIndex) = 0;
  // The indices worth asking for; a spawner asks past the unusable ones until its count is placed.
  virtual int32_t GetMaxPositionCount() { return INT_MAX; }
  // Calls action with each of the first count usable positions and its index, in index order,
  // and returns how many it found: what asking index after index gives. Rings and rows walk
  // their layout in one pass instead of finding each index's ring again.
  using PositionAction = std::function<void(const Engine::Vector2&, int32_t)>;
  virtual int32_t ForEachPosition(int32_t count, const PositionAction& action);
};

class CirclePositions : public IPositionsProvider {
 public:
  float minRadius = 3;
  float circlesRadiusInc = 1.5f;
  std::vector<int32_t> characCirclesCounts{1, 5, 10, 20, 30, 1000};

  bool GetPositionForIndex(int32_t index, Engine::Vector2& position, int32_t& layerIndex) override;
  int32_t GetMaxPositionCount() override;  // the sum of the counts
  int32_t ForEachPosition(int32_t count, const PositionAction& action) override;

  static void Reflect(Engine::Fields<CirclePositions>& f) {
    f.Field("minRadius", &CirclePositions::minRadius)
        .Field("circlesRadiusInc", &CirclePositions::circlesRadiusInc)
        .Field("characCirclesCounts", &CirclePositions::characCirclesCounts,
               Engine::DesignerLimits::kPlacesPerRow);
  }

 private:
  // The one place a position is worked out, so both ways of asking give the same floats.
  Engine::Vector2 PointOf(std::size_t ring, int32_t k) const;
};

class LinesPositions : public IPositionsProvider {
 public:
  float minDy = 3;
  float incDy = 1.5f;
  float dx = 1;
  std::vector<int32_t> characLineCounts{1, 5, 10, 20, 30, 1000};

  bool GetPositionForIndex(int32_t index, Engine::Vector2& position, int32_t& layerIndex) override;
  int32_t GetMaxPositionCount() override;  // the sum of the counts
  int32_t ForEachPosition(int32_t count, const PositionAction& action) override;

  static void Reflect(Engine::Fields<LinesPositions>& f) {
    f.Field("minDy", &LinesPositions::minDy)
        .Field("incDy", &LinesPositions::incDy)
        .Field("dx", &LinesPositions::dx)
        .Field("characLineCounts", &LinesPositions::characLineCounts, Engine::DesignerLimits::kPlacesPerRow);
  }

 private:
  // The one place a position is worked out, so both ways of asking give the same floats.
  Engine::Vector2 PointOf(std::size_t row, int32_t k) const;
};

class GroundGridSpawner : public IPositionsProvider {
 public:
  float gridSpacing = 1;
  Engine::Ref<Engine::Transform> groundParent;

  int32_t columnCount = 0;
  int32_t lineCount = 0;
  int32_t maxCount = 0;

  void Awake() override;
  // Measures the ground; the section calls it before any spawner runs.
  void Setup();
  bool GetPositionForIndex(int32_t index, Engine::Vector2& position, int32_t& layerIndex) override;
  int32_t GetMaxPositionCount() override { return maxCount; }

  static void Reflect(Engine::Fields<GroundGridSpawner>& f) {
    f.Field("gridSpacing", &GroundGridSpawner::gridSpacing)
        .Field("groundParent", &GroundGridSpawner::groundParent);
  }

 private:
  uint32_t castLayerMask = ~0u;
  uint32_t groundLayerMask = 0;
  int32_t groundLayer = -1;
  Engine::Vector3 boundsMin{0};
  Engine::Vector3 boundsMax{0};
  std::array<Engine::RaycastHit, 128> hits{};
};
