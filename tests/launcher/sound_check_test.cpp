// Listens to what the windowed game played while the ctest window.screenshot ran (OpenAL's
// wave writer records it). Without that recording the suite has nothing to hear and skips.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/wav.h"
#include "engine/files.h"

namespace {

TEST(SoundCheck, TheCrushesOfTheLevelAreHeard) {
  const char* path = std::getenv("TILTCRUSH_SOUND");
  if (!path) GTEST_SKIP() << "no recording to listen to (the ctest window.screenshot makes one)";
  std::string text;
  ASSERT_EQ(Engine::Files::ReadAllText(path, text), Engine::Files::ReadStatus::Ok) << path;
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  Engine::PcmData pcm;
  std::string error;
  ASSERT_TRUE(Engine::ReadWav(bytes, pcm, error)) << error;
  // The run lasts 520 frames of 1/60 s; the device records as long as the game runs.
  EXPECT_GT(pcm.Length(), 3.0f);

  // Loud moments: the crush pops, the gate's coin. Count 10 ms windows whose peak is clear of
  // silence, so one click cannot pass for a level's sound.
  const int window = std::max(1, pcm.sampleRate / 100) * pcm.channels;
  const auto sample = [&](std::size_t i) {
    return pcm.format == Engine::SampleFormat::Int16 ? std::abs(pcm.int16Samples[i] / 32768.0f)
                                                     : std::abs(pcm.floatSamples[i]);
  };
  const std::size_t count =
      pcm.format == Engine::SampleFormat::Int16 ? pcm.int16Samples.size() : pcm.floatSamples.size();
  int loudWindows = 0;
  for (std::size_t start = 0; start + window <= count; start += window) {
    float peak = 0;
    for (std::size_t i = start; i < start + window; ++i) peak = std::max(peak, sample(i));
    if (peak > 0.05f) ++loudWindows;
  }
  EXPECT_GE(loudWindows, 5);
}

}  // namespace
