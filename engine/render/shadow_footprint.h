#pragma once
// ShadowFootprint: the part of the sun's shadow box a frame needs, and the casters that reach it.
//
//   ShadowFootprint(sunViewProjection, mapSize) — an empty footprint in the box the matrix maps
//                                    to -1..1 on each axis (orthographic), drawn into a square
//                                    map of mapSize texels
//   AddReceiver(centre, radius)   — a bounding sphere of something that shows shadows; the
//                                    footprint grows to its shadow-map rectangle, if it meets
//                                    the box
//   Empty()                       — no receiver meets the box: nothing there can show a shadow
//   Texels()                      — the rectangle in whole texels of the map, widened by the
//                                    texels a receiver's lookups reach beyond its own sphere
//   Reaches(centre, radius)       — a caster's bounding sphere: whether it can darken anything
//                                    inside the rectangle
//
// Why: the box follows the camera, not the level, so over much of it there is nothing to
// shadow (sky, or a level whose near part is out of view), and a crowd's characters outside the
// rectangle cost the depth pass their triangles for texels nobody reads. Drawing only the
// rectangle, with only the casters that reach it, leaves every texel a receiver reads as it
// was: the map's texel grid does not move.

#include "engine/math.h"

namespace Engine {

struct TexelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x0 <= x < x1, y0 <= y < y1
  int Width() const { return x1 - x0; }
  int Height() const { return y1 - y0; }
};

class ShadowFootprint {
 public:
  // A receiver's lookups land this many texels beyond its sphere: the push out along its
  // normal, the soft filter's offsets and the texels a linear comparison blends.
  static constexpr float kLookupReachTexels = 4;

  ShadowFootprint(const Matrix4& sunViewProjection, int mapSize);

  void AddReceiver(const Vector3& centre, float radius);
  bool Empty() const { return empty_; }
  TexelRect Texels() const;
  bool Reaches(const Vector3& centre, float radius) const;

 private:
  // The sphere in the box's -1..1 coordinates: centre and its radius along each axis.
  void ToBox(const Vector3& centre, float radius, Vector3& at, Vector3& reach) const;

  Matrix4 sun_;
  Vector3 scale_;  // how far one world unit reaches along each of the box's axes
  int mapSize_;
  bool empty_ = true;
  Vector2 min_{0}, max_{0};  // the receivers' rectangle, -1..1, widened by the lookups' reach
};

}  // namespace Engine
