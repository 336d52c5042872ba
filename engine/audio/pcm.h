#pragma once
// PcmData: decoded samples of a sound, the form every clip ends up in (files, generated sounds).

#include <cstdint>
#include <vector>

namespace Engine {

enum class SampleFormat { Int16, Float32 };

struct PcmData {
  int channels = 0;  // 1 or 2, interleaved
  int sampleRate = 0;
  SampleFormat format = SampleFormat::Int16;
  std::vector<int16_t> int16Samples;  // filled when format is Int16
  std::vector<float> floatSamples;    // filled when format is Float32, in -1..1

  int64_t Frames() const {
    if (channels <= 0) return 0;
    const std::size_t n = format == SampleFormat::Int16 ? int16Samples.size() : floatSamples.size();
    return static_cast<int64_t>(n) / channels;
  }
  float Length() const {
    return sampleRate > 0 ? static_cast<float>(Frames()) / static_cast<float>(sampleRate) : 0.0f;
  }
};

}  // namespace Engine
