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

// Where the wave writer records. OpenAL Soft reads its configuration once a process, so every
// test of a process records into the same file, each from the start.
const TestSupport::TempDir& RecordingDir() {
  static const TestSupport::TempDir dir;
  return dir;
}

// The backend on the wave writer; null when it cannot be opened.
std::unique_ptr<Engine::OpenAlBackend> OpenRecording() {
  const TestSupport::TempDir& dir = RecordingDir();
  const std::string conf = dir.Path() + "/alsoft.conf";
  std::ofstream(conf) << "[general]\ndrivers = wave\nsample-type = float32\n[wave]\nfile = " << dir.Path()
                      << "/out.wav\n";
  setenv("ALSOFT_CONF", conf.c_str(), 1);
  auto backend = Engine::OpenAlBackend::Open();
  unsetenv("ALSOFT_CONF");
  return backend;
}

// What the backend recorded, once it is closed.
Engine::PcmData Recorded() {
  std::ifstream in(RecordingDir().Path() + "/out.wav", std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  Engine::PcmData pcm;
  std::string error;
  EXPECT_TRUE(Engine::ReadWav(bytes, pcm, error)) << error;
  EXPECT_EQ(pcm.format, Engine::SampleFormat::Float32);
  return pcm;
}

// Twenty pops started at once, over a looping one: eight sources at most sound, the loop among
// them, and the recorded master never passes full scale.
TEST(OpenAlLimits, ABurstOfPopsKeepsEightVoicesAndTheMasterBelowFullScale) {
  auto backend = OpenRecording();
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

  const Engine::PcmData pcm = Recorded();
  float peak = 0;
  for (float s : pcm.floatSamples) peak = std::max(peak, std::abs(s));
  EXPECT_GT(peak, 0.25f) << "the pops were not heard";
  // OpenAL Soft's limiter holds the master at full scale; without it this burst peaks near 5.
  EXPECT_LE(peak, 1.0f) << "the master passed 0 dBFS";
}

// A playing sound's settings come every frame and only changes go to OpenAL: a loop muted by
// one update stays silent through the unchanged ones after it, and is heard again when its gain
// comes back.
TEST(OpenAlLimits, EachChangedSettingReachesThePlayingSound) {
  auto backend = OpenRecording();
  if (!backend) GTEST_SKIP() << "OpenAL's wave writer could not be opened";
  const auto tone = FullScalePop();
  const auto wait = [] { std::this_thread::sleep_for(std::chrono::milliseconds(150)); };
  backend->Start(0, *tone, Engine::VoiceParams{0.5f, 1.0f, true}, 0);
  wait();
  for (int frame = 0; frame < 3; ++frame) {
    backend->Update(0, Engine::VoiceParams{0.0f, 1.0f, true});
    wait();
  }
  backend->Update(0, Engine::VoiceParams{0.5f, 1.0f, true});
  wait();
  backend.reset();

  // Loud and silent stretches of 10 ms, in order. The device's own silences, before the first
  // sound and as it closes, are left out.
  const Engine::PcmData pcm = Recorded();
  const std::size_t window = static_cast<std::size_t>(pcm.sampleRate / 100 * pcm.channels);
  std::string shape;
  for (std::size_t start = 0; start + window <= pcm.floatSamples.size(); start += window) {
    float peak = 0;
    for (std::size_t i = start; i < start + window; ++i) peak = std::max(peak, std::abs(pcm.floatSamples[i]));
    const char c = peak > 0.1f ? 'L' : peak < 0.001f ? 's' : '-';
    if (c != '-' && (shape.empty() || shape.back() != c)) shape += c;
  }
  if (!shape.empty() && shape.front() == 's') shape.erase(0, 1);
  if (!shape.empty() && shape.back() == 's') shape.pop_back();
  EXPECT_EQ(shape, "LsL");
}

// Steps too small to hear are not sent one by one, but a glide made of them still arrives: a
// loop faded by 100 updates of 0.2% each ends a fifth quieter, not where it began.
TEST(OpenAlLimits, AGlideOfInaudibleStepsStillArrives) {
  auto backend = OpenRecording();
  if (!backend) GTEST_SKIP() << "OpenAL's wave writer could not be opened";
  const auto tone = FullScalePop();
  const auto wait = [] { std::this_thread::sleep_for(std::chrono::milliseconds(200)); };
  float gain = 0.5f;
  backend->Start(0, *tone, Engine::VoiceParams{gain, 1.0f, true}, 0);
  wait();
  for (int frame = 0; frame < 100; ++frame) {
    gain *= 0.998f;
    backend->Update(0, Engine::VoiceParams{gain, 1.0f, true});
  }
  wait();
  backend.reset();

  // The peaks of the first and the last 100 ms the loop was heard, leaving 20 ms at each end.
  const Engine::PcmData pcm = Recorded();
  const std::vector<float>& s = pcm.floatSamples;
  std::size_t first = 0, last = s.size();
  while (first < s.size() && std::abs(s[first]) < 0.01f) ++first;
  while (last > first && std::abs(s[last - 1]) < 0.01f) --last;
  const auto ms = [&](int n) { return static_cast<std::size_t>(pcm.sampleRate / 1000 * pcm.channels * n); };
  ASSERT_GT(last - first, ms(300)) << "the loop was not heard";
  const auto peak = [&](std::size_t from, std::size_t to) {
    float p = 0;
    for (std::size_t i = from; i < to; ++i) p = std::max(p, std::abs(s[i]));
    return p;
  };
  const float before = peak(first + ms(20), first + ms(120));
  const float after = peak(last - ms(120), last - ms(20));
  EXPECT_NEAR(after / before, std::pow(0.998f, 100.0f), 0.03f);
}

}  // namespace
