#include "toolkit/fx/combo_pitch.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/random.h"
#include "toolkit/pooling/pooled_object.h"

namespace Vorn::Toolkit {
namespace {

struct Combo {
  float last = -1e9f;
  int count = 0;
};

struct Combos {
  std::map<int32_t, Combo> byPool;
  std::map<std::string, Combo, std::less<>> byName;
};

}  // namespace

float ComboPitch::Apply(SFXInstance& sound) {
  Engine::AudioSource* source = sound.audioSource.Get();
  if (!source) return 1.0f;
  // Pooled copies of one effect share its combo. Their names end with their number in the pool, so
  // they are known by their pool: one combo per effect, not one per copy made at each first play.
  Combos& combos = Scene().Statics<Combos>();
  const auto* pooled = GetComponent<PooledObject>();
  Combo& combo =
      pooled && pooled->PoolId() >= 0 ? combos.byPool[pooled->PoolId()] : combos.byName[GameObject().Name()];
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
