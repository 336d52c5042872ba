#pragma once
// SFXInstance: the short-lived scene object that plays one sound, and its pitch operations.
//
//   autoDestroyOnEnd                        — the object goes away when its sound ends or it
//                                             is disabled (so a sound under a pooled effect
//                                             leaves with the effect)
//   RisingPitchShiftingSemiTone(n)          — pitch 1.06^n
//   RisingPitchShiftingScale(scale, count)  — n = the first count steps of the scale, wrapping;
//                                             successive notes with count 0, 1, 2 ... climb it
//
// The semitone ratio is 1.06, not 2^(1/12) ~ 1.0595: the game's note sequences are tuned with
// it, so twelve steps land slightly above an octave and that is kept.

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/engine.h"

namespace Vorn::Toolkit {

class SFXInstance : public Engine::Component {
 public:
  bool autoDestroyOnEnd = true;
  Engine::Ref<Engine::AudioSource> audioSource;

  // Semitone steps.
  static inline const std::vector<int> majorScale{2, 2, 1, 2, 2, 2, 1};
  static inline const std::vector<int> majorScaleMirrored{2, 2, 1, 2, 2, 2, 1, -1, -2, -2, -2, -1, -2, -2};
  static inline const std::vector<int> majorScaleLoop{2, 2, 1, 2, 2, 2, -13};
  static inline const std::vector<int> test{2, 2, 1, -5, 0, 2, 2, 1, 2, -7};

  static constexpr float kSemitoneRatio = 1.06f;

  void RisingPitchShiftingSemiTone(int semitones);
  void RisingPitchShiftingScale(const std::vector<int>& scale, int count);
  // The semitones RisingPitchShiftingScale applies.
  static int ScaleSemitones(const std::vector<int>& scale, int count);

  void Awake() override;
  void Update() override;
  void OnDisable() override;

  static void Reflect(Engine::Fields<SFXInstance>& f) {
    f.Field("autoDestroyOnEnd", &SFXInstance::autoDestroyOnEnd)
        .Field("audioSource", &SFXInstance::audioSource);
  }

 private:
  void DestroySelf();
};

}  // namespace Vorn::Toolkit
