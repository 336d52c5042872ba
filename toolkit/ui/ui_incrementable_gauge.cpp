/*
 * Steps the shown value towards its target every frame, settling any difference in level first.
 * Update chooses between a level transition and a plain step, and both end in SetRawValue, which
 * stores the value and draws it. SetTargetValue changes only where the bar is heading, while
 * QuickResetToLevel sets target and shown state together so the next Update has nothing to move.
 */
#include "toolkit/ui/ui_incrementable_gauge.h"

#include <cmath>

#include "engine/math.h"
#include "engine/time.h"

namespace Vorn::Toolkit::UI {

namespace {

// A share computed from designer data can be 0/0. NaN never compares equal or reached, so a
// gauge heading for it would run off for ever; it counts as an empty bar instead.
float Defined(float v) {
  return std::isnan(v) ? 0.0f : v;
}

}  // namespace

void UIIncrementableGauge::Awake() {
  currentLevel = 0;
  targetValue = 0;
  SetRawValue(0);
}

void UIIncrementableGauge::SetTargetValue(float value, int32_t level) {
  value = Defined(value);
  if (value == targetValue && level == targetLevel) return;
  targetValue = Engine::Math::Clamp01(value);
  targetLevel = level;
}

void UIIncrementableGauge::QuickResetToLevel(int32_t level, float value) {
  value = Defined(value);
  targetValue = value;
  currentLevel = level;
  targetLevel = level;
  SetRawValue(value);
}

void UIIncrementableGauge::SetRawValue(float v) {
  currentValue = v;
  const float c = Engine::Math::Clamp01(v);
  if (gaugeRect) {
    // An axis that is not selected keeps the anchor it already had.
    const Engine::Vector2 anchor = gaugeRect->AnchorMax();
    gaugeRect->SetAnchorMax({x ? c : anchor.x, y ? c : anchor.y});
  }
  if (gaugeImage) gaugeImage->SetFillAmount(c * imageMaxFillRatio);
}

bool UIIncrementableGauge::IncValueToTarget(float target, float speed) {
  const float s = target - currentValue >= 0 ? 1.0f : -1.0f;
  const float next = currentValue + s * Engine::Time::DeltaTime() * speed;
  // Overshoot is judged by direction: from 0.95 towards 1 at speed 1 in a 0.1 s frame, next is
  // 1.05, so the bar lands exactly on 1.
  const bool reached = s > 0 ? target <= next : target >= next;
  SetRawValue(reached ? target : next);
  return reached;
}

void UIIncrementableGauge::LevelTransition(bool smooth, int32_t deltaLevel, float target, float afterValue) {
  if (!smooth) {
    currentLevel += deltaLevel;
    SetRawValue(targetValue);
    return;
  }
  // Going smoothly from level 2 at 0.8 to level 3 at 0.3, the bar fills to 1, restarts at 0 on
  // level 3, and later frames raise it to 0.3.
  if (IncValueToTarget(target, levelincSpeed)) {
    currentLevel += deltaLevel;
    SetRawValue(afterValue);
  }
}

void UIIncrementableGauge::Update() {
  if (currentLevel != targetLevel) {
    if (targetLevel > currentLevel) {
      LevelTransition(smoothLevelUp, +1, 1, 0);
    } else {
      LevelTransition(smoothLevelDown, -1, 0, 1);
    }
    return;
  }
  IncValueToTarget(targetValue, currentValue < targetValue ? incSpeed : decSpeed);
}

}  // namespace Vorn::Toolkit::UI
