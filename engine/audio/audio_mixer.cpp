/*
 * Stores exposed volumes in decibels and converts them to linear gain when a group is asked for
 * it. Names are found by a scan that stops at the first match. Gain() looks the parameter up on
 * each call, so a SetFloat shows in the next one.
 */
#include "engine/audio/audio_mixer.h"

#include <cmath>

namespace Engine {

float DecibelsToGain(float decibels) {
  // The formula alone would still give 0.0001 at -80 dB; -20 dB gives 0.1.
  if (decibels <= -80.0f) return 0.0f;
  return std::pow(10.0f, decibels / 20.0f);
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
  for (auto& p : parameters) {
    if (p.name != name) continue;
    p.value = decibels;
    return true;
  }
  return false;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
  for (const auto& p : parameters) {
    if (p.name != name) continue;
    value = p.value;
    return true;
  }
  return false;
}

void AudioMixer::Validate(std::vector<std::string>& problems) const {
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name.empty()) problems.push_back("parameter " + std::to_string(i) + " has no name");
    // Comparing with earlier entries only reports a pair once, at its later index.
    for (std::size_t k = 0; k < i; ++k)
      if (!parameters[i].name.empty() && parameters[k].name == parameters[i].name)
        problems.push_back("the parameter \"" + parameters[i].name + "\" is exposed twice");
  }
}

float AudioMixerGroup::Gain() const {
  // Stays 0 dB, a gain of 1, when there is no mixer or the name is unknown, since GetFloat then
  // leaves it untouched.
  float decibels = 0;
  if (mixer && !volumeParameter.empty()) mixer->GetFloat(volumeParameter, decibels);
  return DecibelsToGain(decibels);
}

void AudioMixerGroup::Validate(std::vector<std::string>& problems) const {
  if (volumeParameter.empty()) return;
  float unused = 0;
  if (!mixer) {
    problems.push_back("the volume parameter \"" + volumeParameter + "\" needs a mixer");
  } else if (!mixer->GetFloat(volumeParameter, unused)) {
    problems.push_back("the mixer exposes no parameter \"" + volumeParameter + "\"");
  }
}

}  // namespace Engine
