#pragma once
// FpsCounter: a frame-rate display for testers. It counts frames in real time and, once more
// than refreshRate seconds have gathered, writes the mean rate, a whole number, to targetText.
// Hidden at start unless startVisible; ToggleVisibility shows and hides it.
//
// A refreshRate of 0 (or less) writes at every frame that took any time; a frame that took
// none never writes, so the rate is never a division by zero.

#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "toolkit/localization/text_wrapper.h"

namespace Vorn::Toolkit {

class FpsCounter : public Engine::Component {
 public:
  float refreshRate = 1;
  Engine::Ref<UI::TextWrapper> targetText;
  bool startVisible = false;
  int frameCount = 0;
  float accum = 0;
  std::string lastFpsValueStr;

  void Start() override;
  void Update() override;
  void ToggleVisibility();

  static void Reflect(Engine::Fields<FpsCounter>& f) {
    f.Field("refreshRate", &FpsCounter::refreshRate)
        .Field("targetText", &FpsCounter::targetText)
        .Field("startVisible", &FpsCounter::startVisible)
        .Method("ToggleVisibility", &FpsCounter::ToggleVisibility);
  }
};

}  // namespace Vorn::Toolkit
