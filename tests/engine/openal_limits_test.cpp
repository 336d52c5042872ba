// The OpenAL backend on OpenAL Soft's wave writer, which stands in for a sound card: what the
// mixer would send to the speakers lands in a WAV file, in float samples so that an over shows.

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/openal_backend.h"
#include "engine/audio/wav.h"
#include "support/temp_dir.h"

namespace {

// Half a second of a full-scale tone: two of these together already pass 0 dBFS.
std::unique_ptr<Engine::AudioClip> FullScalePop() {
  auto clip = std::make_unique<Engine::AudioClip>();
  clip->SetName("pop");
  Engine::PcmData pcm;
  pcm.channels = 1;
  pcm.sampleRate = 44100;
  pcm.int16Samples.resize(22050);
  for (std::size_t i = 0; i < pcm.int16Samples.size(); ++i)
    pcm.int16Samples[i] =
        static_cast<int16_t>(32767 * std::sin(2 * 3.14159265358979 * 440 * static_cast<double>(i) / 44100));
  clip->SetData(std::move(pcm));
  return clip;
}

// Twenty pops started at once, over a looping one: eight sources at most sound, the loop among
// them, and the recorded master never passes full scale.
TEST(OpenAlLimits, ABurstOfPopsKeepsEightVoicesAndTheMasterBelowFullScale) {
  TestSupport::TempDir dir;
  const std::string wav = dir.Path() + "/out.wav";
  const std::string conf = dir.Path() + "/alsoft.conf";
  std::ofstream(conf) << "[general]\ndrivers = wave\nsample-type = float32\n[wave]\nfile = " << wav << "\n";
  setenv("ALSOFT_CONF", conf.c_str(), 1);
  auto backend = Engine::OpenAlBackend::Open();
  if (!backend) GTEST_SKIP() << "OpenAL's wave writer could not be opened";
  const auto pop = FullScalePop();
  backend->Start(0, *pop, Engine::VoiceParams{1.0f, 1.0f, true}, 0);
  for (int32_t voice = 1; voice <= 20; ++voice) {
    backend->Start(voice, *pop, Engine::VoiceParams{1.0f, 1.0f, false}, 0);
    EXPECT_LE(backend->Voices(), Engine::OpenAlBackend::kMaxVoices);
  }
  EXPECT_EQ(backend->Voices(), Engine::OpenAlBackend::kMaxVoices);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  backend.reset();  // closing the device finishes the file
  unsetenv("ALSOFT_CONF");

  std::ifstream in(wav, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  Engine::PcmData pcm;
  std::string error;
  ASSERT_TRUE(Engine::ReadWav(bytes, pcm, error)) << error;
  ASSERT_EQ(pcm.format, Engine::SampleFormat::Float32);
  float peak = 0;
  for (float s : pcm.floatSamples) peak = std::max(peak, std::abs(s));
  EXPECT_GT(peak, 0.25f) << "the pops were not heard";
  // OpenAL Soft's limiter holds the master at full scale; without it this burst peaks near 5.
  EXPECT_LE(peak, 1.0f) << "the master passed 0 dBFS";
}

}  // namespace
