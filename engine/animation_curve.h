#pragma once
// Designer-drawn curves: a value over time through keyframes, as tweens and falloffs use them.
//
//   Keyframe        — time, value, and the slopes on either side of the key
//   AnimationCurve  — Evaluate(t): cubic Hermite between neighbouring keys, held flat before
//                     the first key and after the last; Linear / EaseInOut / Constant builders
//
// Designers write {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 2}, ...]}
// with keys in increasing time. Tangents are slopes (value per unit of time), so a curve keeps
// its shape when its keys are spread further apart. An infinite tangent (code only: JSON has no
// infinity) makes the segment a step that holds the left key's value.

#include <vector>

#include "engine/reflect.h"

namespace Engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;

  static void Reflect(Fields<Keyframe>& f);
};

class AnimationCurve {
 public:
  std::vector<Keyframe> keys;

  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keyframes) : keys(std::move(keyframes)) {}

  // 0 for an empty curve. Never allocates.
  float Evaluate(float time) const;
  int Length() const { return static_cast<int>(keys.size()); }
  // Inserts in time order, so code-built curves need no sorting afterwards.
  void AddKey(const Keyframe& key);

  // Straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // Flat at both ends: v0 + (v1 - v0) * (3u^2 - 2u^3) with u the share of [t0, t1] covered.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float t0, float t1, float value);

  static void Reflect(Fields<AnimationCurve>& f);
};

}  // namespace Engine
