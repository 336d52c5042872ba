#pragma once
// UIIncrementableCounter: a 64-bit number in a label that rolls towards each new target.
//
//   Init(value)           — shows value at once and makes it the target; no animation
//   SetCurrentValue(value) — shows value now (the roll goes on towards the target)
//   SetTargetValue(value) — after delay seconds, rolls the shown number there over incDuration
//                           seconds, pulsing "Increment" or "Decrement" on the animator
//   CurrentValue()        — the number shown now
//
// Time is real time, so counters keep rolling on a paused game. The number is written as
// strFormat with the number for {0}, or as the translation of the key strFormat when localized
// is set; a format that does not fit shows the plain number. Text is rebuilt only when the
// shown number changes.

#include <cstdint>
#include <string>

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "toolkit/localization/text_wrapper.h"

namespace Vorn::Toolkit::UI {

class UIIncrementableCounter : public Engine::Component {
 public:
  // Designer settings.
  float delay = 0;
  float incDuration = 0.1f;
  Engine::Ref<Engine::Animator> animator;
  Engine::Ref<TextWrapper> text;
  bool localized = false;
  std::string strFormat;

  int64_t targetValue = 0;
  float lastTargetChangeTime = 0;
  int64_t lastTargetChangeValue = 0;

  int64_t CurrentValue() const { return currentValue; }

  void Init(int64_t value);
  void SetCurrentValue(int64_t value);
  void SetTargetValue(int64_t value);
  // The text SetCurrentValue writes for value.
  std::string Format(int64_t value) const;

  void Update() override;

  static void Reflect(Engine::Fields<UIIncrementableCounter>& f) {
    f.Field("delay", &UIIncrementableCounter::delay)
        .Field("incDuration", &UIIncrementableCounter::incDuration)
        .Field("animator", &UIIncrementableCounter::animator)
        .Field("text", &UIIncrementableCounter::text)
        .Field("localized", &UIIncrementableCounter::localized)
        .Field("strFormat", &UIIncrementableCounter::strFormat);
  }

 private:
  int64_t currentValue = 0;
};

}  // namespace Vorn::Toolkit::UI
