#pragma once
// UITapFeedback: what every tap on the screens' controls feels like, in one place: the tap
// sound and a light haptic. Controls call Tap from their data-declared listeners.

#include "engine/engine.h"
#include "toolkit/fx/sfx.h"

class UITapFeedback : public Engine::Component {
 public:
  Vorn::Toolkit::SFX tapSFX;

  void Tap();

  static void Reflect(Engine::Fields<UITapFeedback>& f) {
    f.Field("tapSFX", &UITapFeedback::tapSFX).Method("Tap", &UITapFeedback::Tap);
  }
};
