#pragma once
// ComboPitch: beside an FX with a sound, makes each play of it a note. Plays that follow each
// other within `window` seconds (of game time) form a combo whose notes climb `scale` (semitone
// steps, SFXInstance's major scale), up to `maxSteps` notes before it holds there; every note is
// also detuned at random by up to `jitter` semitones, so two pops are never the same sound.
// A pause longer than the window starts the next combo at the bottom again. The combo is kept
// per scene and per effect template name, so every crush of a crowd climbs the same combo.

#include <string>

#include "engine/engine.h"
#include "toolkit/fx/sfx_instance.h"

namespace Vorn::Toolkit {

class ComboPitch : public Engine::Component {
 public:
  float window = 0.35f;
  int maxSteps = 14;
  float jitter = 0.4f;

  // Tunes the sound just started for this play; returns the pitch given.
  float Apply(SFXInstance& sound);

  static void Reflect(Engine::Fields<ComboPitch>& f) {
    f.Field("window", &ComboPitch::window)
        .Field("maxSteps", &ComboPitch::maxSteps)
        .Field("jitter", &ComboPitch::jitter);
  }
};

}  // namespace Vorn::Toolkit
