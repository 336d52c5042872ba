#include "engine/render/shadow_footprint.h"

#include <algorithm>
#include <cmath>

namespace Engine {

ShadowFootprint::ShadowFootprint(const Matrix4& sunViewProjection, int mapSize)
    : sun_(sunViewProjection), mapSize_(std::max(mapSize, 1)) {
  // glm is column-major: row i of the linear part is (m[0][i], m[1][i], m[2][i]).
  for (int i = 0; i < 3; ++i) scale_[i] = glm::length(Vector3(sun_[0][i], sun_[1][i], sun_[2][i]));
}

void ShadowFootprint::ToBox(const Vector3& centre, float radius, Vector3& at, Vector3& reach) const {
  at = Vector3(sun_ * Vector4(centre, 1));
  reach = scale_ * std::max(radius, 0.0f);
}

void ShadowFootprint::AddReceiver(const Vector3& centre, float radius) {
  Vector3 at, reach;
  ToBox(centre, radius, at, reach);
  for (int i = 0; i < 3; ++i)
    if (!(std::fabs(at[i]) <= 1 + reach[i])) return;  // outside the box (or NaN): no shadow shows
  const float lookups = kLookupReachTexels * 2 / static_cast<float>(mapSize_);
  const Vector2 lo = glm::max(Vector2(at) - Vector2(reach) - lookups, Vector2(-1));
  const Vector2 hi = glm::min(Vector2(at) + Vector2(reach) + lookups, Vector2(1));
  if (empty_) {
    min_ = lo;
    max_ = hi;
    empty_ = false;
  } else {
    min_ = glm::min(min_, lo);
    max_ = glm::max(max_, hi);
  }
}

TexelRect ShadowFootprint::Texels() const {
  if (empty_) return {};
  const float half = static_cast<float>(mapSize_) * 0.5f;
  const auto texel = [&](float v, bool up) {
    const float t = (v + 1) * half;
    return std::clamp(static_cast<int>(up ? std::ceil(t) : std::floor(t)), 0, mapSize_);
  };
  return {texel(min_.x, false), texel(min_.y, false), texel(max_.x, true), texel(max_.y, true)};
}

bool ShadowFootprint::Reaches(const Vector3& centre, float radius) const {
  if (empty_) return false;
  Vector3 at, reach;
  ToBox(centre, radius, at, reach);
  // Wholly before the box's near side it is clipped away; wholly past its far side it lies
  // beyond every receiver in the box.
  if (!(std::fabs(at.z) <= 1 + reach.z)) return false;
  return at.x + reach.x >= min_.x && at.x - reach.x <= max_.x && at.y + reach.y >= min_.y &&
         at.y - reach.y <= max_.y;
}

}  // namespace Engine
