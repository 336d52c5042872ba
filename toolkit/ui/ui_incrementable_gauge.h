#pragma once
// UIIncrementableGauge: a fill bar that moves towards a target share at a set speed and can
// roll over whole bars ("levels").
//
//   SetTargetValue(value, level) — the bar heads for value (held to 0..1) on level
//   QuickResetToLevel(level, v)  — shows level and v at once and stops any motion
//   SetRawValue(v)               — shows v now (drawn held to 0..1)
//   IncValueToTarget(t, speed)   — one frame's step towards t; true once there
//   LevelTransition(...)         — one frame's step over a level boundary
//
// A level gained fills the bar to full first with smoothLevelUp (else it jumps), a level lost
// empties it first with smoothLevelDown; one level is crossed per frame at most. The value
// drives the upper anchor of gaugeRect (on x, y or both) and the fill amount of gaugeImage.
// Steps use scaled game time.

#include <cstdint>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace Vorn::Toolkit::UI {

class UIIncrementableGauge : public Engine::Component {
 public:
  // Designer settings.
  float incSpeed = 1;
  float decSpeed = 1;
  float levelincSpeed = 1;
  Engine::Ref<Engine::RectTransform> gaugeRect;
  Engine::Ref<Engine::Image> gaugeImage;
  float imageMaxFillRatio = 1;
  bool x = false;
  bool y = false;
  bool smoothLevelUp = false;
  bool smoothLevelDown = false;

  int32_t currentLevel = 0;
  int32_t targetLevel = 0;
  float targetValue = 0;

  float CurrentValue() const { return currentValue; }

  void SetTargetValue(float value, int32_t level);
  void QuickResetToLevel(int32_t level, float value);
  void SetRawValue(float v);
  bool IncValueToTarget(float target, float speed);
  void LevelTransition(bool smooth, int32_t deltaLevel, float target, float afterValue);

  void Awake() override;
  void Update() override;

  static void Reflect(Engine::Fields<UIIncrementableGauge>& f) {
    f.Field("incSpeed", &UIIncrementableGauge::incSpeed)
        .Field("decSpeed", &UIIncrementableGauge::decSpeed)
        .Field("levelincSpeed", &UIIncrementableGauge::levelincSpeed)
        .Field("gaugeRect", &UIIncrementableGauge::gaugeRect)
        .Field("gaugeImage", &UIIncrementableGauge::gaugeImage)
        .Field("imageMaxFillRatio", &UIIncrementableGauge::imageMaxFillRatio)
        .Field("x", &UIIncrementableGauge::x)
        .Field("y", &UIIncrementableGauge::y)
        .Field("smoothLevelUp", &UIIncrementableGauge::smoothLevelUp)
        .Field("smoothLevelDown", &UIIncrementableGauge::smoothLevelDown);
  }

 private:
  float currentValue = 0;
};

}  // namespace Vorn::Toolkit::UI
