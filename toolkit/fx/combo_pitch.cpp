#include "toolkit/fx/combo_pitch.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/random.h"

namespace Vorn::Toolkit {
namespace {

struct Combo {
  float last = -1e9f;
  int count = 0;
};

struct Combos {
  std::map<std::string, Combo, std::less<>> byName;
};

}  // namespace

float ComboPitch::Apply(SFXInstance& sound) {
  Engine::AudioSource* source = sound.audioSource.Get();
  if (!source) return 1.0f;
  // Pooled copies of one effect are named after their template: they share its combo.
  Combo& combo = Scene().Statics<Combos>().byName[GameObject().Name()];
  const float now = Engine::Time::GameTime();
  combo.count = now - combo.last <= window ? combo.count + 1 : 0;
  combo.last = now;
  const int step = std::min(combo.count, std::max(maxSteps, 0));
  const float semitones = static_cast<float>(SFXInstance::ScaleSemitones(SFXInstance::majorScale, step)) +
                          Engine::Random::Range(-jitter, jitter);
  source->pitch = std::pow(SFXInstance::kSemitoneRatio, semitones);
  return source->pitch;
}

}  // namespace Vorn::Toolkit
