#include "toolkit/ui/ui_incrementable_counter.h"

#include <optional>
#include <utility>

#include "engine/game_object.h"
#include "engine/time.h"
#include "toolkit/localization/composite_format.h"
#include "toolkit/localization/localization_manager.h"
#include "toolkit/localization/localization_utils.h"
#include "toolkit/ui/number_cast.h"

namespace Vorn::Toolkit::UI {

void UIIncrementableCounter::Init(int64_t value) {
  SetCurrentValue(value);
  targetValue = value;
}

std::string UIIncrementableCounter::Format(int64_t value) const {
  if (strFormat.empty()) return std::to_string(value);
  std::string format = strFormat;
  if (localized) {
    const Localization::LocalizationManager* manager = Localization::LocalizationManager::Instance();
    format =
        Localization::LocalizationUtils::Localize(manager ? manager->CurrentLocale() : nullptr, strFormat);
  }
  // A designer's format may name another hole or carry a spec the number rejects: the plain
  // number still tells the player the right thing.
  std::optional<std::string> filled = Localization::TryCompositeFormat(format, value);
  return filled ? std::move(*filled) : std::to_string(value);
}

void UIIncrementableCounter::SetCurrentValue(int64_t value) {
  currentValue = value;
  std::string shown = Format(value);
  if (text) text->SetText(std::move(shown));
}

void UIIncrementableCounter::SetTargetValue(int64_t value) {
  if (value == targetValue) return;
  if (animator && animator->GameObject().ActiveSelf()) {
    if (value > targetValue) {
      animator->ResetTrigger("Decrement");
      animator->SetTrigger("Increment");
    } else {
      animator->ResetTrigger("Increment");
      animator->SetTrigger("Decrement");
    }
  }
  targetValue = value;
  lastTargetChangeTime = Engine::Time::UnscaledTime();
  lastTargetChangeValue = currentValue;
}

void UIIncrementableCounter::Update() {
  if (currentValue == targetValue) return;
  const float elapsed = Engine::Time::UnscaledTime() - lastTargetChangeTime;
  if (elapsed >= incDuration + delay) {
    SetCurrentValue(targetValue);
    return;
  }
  if (elapsed < delay) return;
  // Reached only with 0 < elapsed - delay < incDuration, so incDuration is positive here; a
  // NaN duration from bad data is the one way in without that, and it shows the target.
  if (!(incDuration > 0)) {
    SetCurrentValue(targetValue);
    return;
  }
  float t = (elapsed - delay) / incDuration;
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  const auto from = static_cast<float>(lastTargetChangeValue);
  const auto to = static_cast<float>(targetValue);
  const int64_t v = ToInt64Clamped(from + (to - from) * t);
  if (v != currentValue) SetCurrentValue(v);
}

}  // namespace Vorn::Toolkit::UI
