#include "engine/animation_curve.h"

#include <cmath>

namespace Engine {

void Keyframe::Reflect(Fields<Keyframe>& f) {
  f.Field("time", &Keyframe::time)
      .Field("value", &Keyframe::value)
      .Field("inTangent", &Keyframe::inTangent)
      .Field("outTangent", &Keyframe::outTangent);
}

void AnimationCurve::Reflect(Fields<AnimationCurve>& f) {
  f.Field("keys", &AnimationCurve::keys);
}

float AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return 0;
  const Keyframe& first = keys.front();
  // Written so that a NaN time lands on the first key instead of spreading through the maths.
  if (!(time > first.time)) return first.value;
  if (time >= keys.back().time) return keys.back().value;

  // Curves hold a handful of keys: a forward scan beats a binary search, and it still gives a
  // defined answer when designer data lists keys out of order.
  std::size_t right = 1;
  while (right + 1 < keys.size() && keys[right].time <= time) ++right;
  const Keyframe& a = keys[right - 1];
  const Keyframe& b = keys[right];

  const float span = b.time - a.time;
  if (!(span > 0)) return b.value;
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;

  const float u = (time - a.time) / span;
  const float u2 = u * u;
  const float u3 = u2 * u;
  const float h00 = 2 * u3 - 3 * u2 + 1;
  const float h10 = u3 - 2 * u2 + u;
  const float h01 = -2 * u3 + 3 * u2;
  const float h11 = u3 - u2;
  return h00 * a.value + h10 * a.outTangent * span + h01 * b.value + h11 * b.inTangent * span;
}

void AnimationCurve::AddKey(const Keyframe& key) {
  auto it = keys.begin();
  while (it != keys.end() && it->time <= key.time) ++it;
  keys.insert(it, key);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

}  // namespace Engine
