#include "toolkit/fx/sfx_instance.h"

#include <cmath>

namespace Vorn::Toolkit {

void SFXInstance::RisingPitchShiftingSemiTone(int semitones) {
  if (audioSource) audioSource->pitch = std::pow(kSemitoneRatio, static_cast<float>(semitones));
}

void SFXInstance::RisingPitchShiftingScale(const std::vector<int>& scale, int count) {
  RisingPitchShiftingSemiTone(ScaleSemitones(scale, count));
}

int SFXInstance::ScaleSemitones(const std::vector<int>& scale, int count) {
  if (scale.empty()) return 0;
  int semitones = 0;
  for (int i = 0; i < count; ++i) semitones += scale[static_cast<std::size_t>(i) % scale.size()];
  return semitones;
}

void SFXInstance::Awake() {
  if (!audioSource) audioSource = GetComponent<Engine::AudioSource>();
}

void SFXInstance::Update() {
  if (autoDestroyOnEnd && (!audioSource || !audioSource->IsPlaying())) DestroySelf();
}

void SFXInstance::OnDisable() {
  if (autoDestroyOnEnd) DestroySelf();
}

void SFXInstance::DestroySelf() {
  // Already going (the scene empties, or its parent is destroyed): asking again would destroy
  // it a second time from inside its own destruction.
  if (GameObject().DestroyRequested()) return;
  GameObject().RequestDestroy();
}

}  // namespace Vorn::Toolkit
