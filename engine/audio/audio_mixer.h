#pragma once
// AudioMixer and AudioMixerGroup: where sounds are routed and how loud each route plays.
//
//   {"type": "AudioMixer", "fields": {"parameters": [{"name": "MusicVolume", "value": 0}]}}
//   {"type": "AudioMixerGroup", "fields": {"mixer": {"asset": "audio/Mixer"},
//                                          "volumeParameter": "MusicVolume"}}
//
// Exposed parameters are volumes in decibels (0 is unchanged, -80 and below is silence). A group
// plays at the volume of its mixer's parameter; a group without one plays unchanged. The mixer
// is shared data: a value set at run time holds for every scene until set again.

#include <string>
#include <string_view>
#include <vector>

#include "engine/asset.h"
#include "engine/object.h"
#include "engine/reflect.h"

namespace Engine {

struct MixerParameter {
  std::string name;
  float value = 0;  // dB

  static void Reflect(Fields<MixerParameter>& f) {
    f.Field("name", &MixerParameter::name).Field("value", &MixerParameter::value);
  }
};

class AudioMixer : public Asset {
 public:
  std::vector<MixerParameter> parameters;

  // False, and nothing changes, for a name that is not exposed.
  bool SetFloat(std::string_view name, float decibels);
  // False, and value untouched, for a name that is not exposed.
  bool GetFloat(std::string_view name, float& value) const;

  void Validate(std::vector<std::string>& problems) const override;

  static void Reflect(Fields<AudioMixer>& f) { f.Field("parameters", &AudioMixer::parameters); }
};

class AudioMixerGroup : public Asset {
 public:
  Ref<AudioMixer> mixer;
  std::string volumeParameter;

  // Linear gain of the group's volume parameter.
  float Gain() const;

  void Validate(std::vector<std::string>& problems) const override;

  static void Reflect(Fields<AudioMixerGroup>& f) {
    f.Field("mixer", &AudioMixerGroup::mixer).Field("volumeParameter", &AudioMixerGroup::volumeParameter);
  }
};

// 10^(dB/20), with -80 dB and below as silence.
float DecibelsToGain(float decibels);

}  // namespace Engine
