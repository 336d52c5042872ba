/*
 * Follows sound from bytes to playback: WAV reading, synthesized tones, mixer parameters, clips
 * loaded as assets, and sources in a scene. Playback runs against a null backend that records each
 * play, so the tests step the scene by fixed frame times and then read positions, end times and
 * gain. Helpers build silent clips of known length and WAV files in memory. The asset tests
 * register the engine types first, then write files to a temporary folder and load it.
 */
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/synth.h"
#include "engine/audio/wav.h"
#include "engine/engine.h"
#include "engine/register_types.h"
#include "support/temp_dir.h"

using namespace Engine;

namespace {

// A silent clip of the given length, at 1000 frames a second so lengths are exact.
std::unique_ptr<AudioClip> MakeClip(const std::string& name, float seconds) {
  auto clip = std::make_unique<AudioClip>();
  clip->SetName(name);
  PcmData pcm;
  pcm.channels = 1;
  pcm.sampleRate = 1000;
  // Rounding keeps a product that lands just under a whole number from losing a frame; 0.5 s gives
  // 500.
  pcm.int16Samples.assign(static_cast<std::size_t>(std::lround(seconds * 1000)), 0);
  clip->SetData(std::move(pcm));
  return clip;
}

// RIFF/WAVE bytes with a format chunk and a data chunk.
std::vector<uint8_t> MakeWav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                             const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out;
  auto put = [&](const void* p, std::size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    out.insert(out.end(), b, b + n);
  };
  // Copies the bytes in host order. WAV is little-endian, so this helper needs a little-endian
  // host.
  auto u16 = [&](uint16_t v) { put(&v, 2); };
  auto u32 = [&](uint32_t v) { put(&v, 4); };
  put("RIFF", 4);
  // The size counts what follows this field: 4 bytes of WAVE, 24 of format chunk, 8 of data
  // header, then the samples.
  u32(static_cast<uint32_t>(36 + data.size()));
  put("WAVE", 4);
  put("fmt ", 4);
  u32(16);
  u16(format);
  u16(channels);
  u32(rate);
  // Bytes per second, then bytes per frame: 16-bit stereo at 22050 gives 88200 and 4.
  u32(rate * channels * bits / 8);
  u16(static_cast<uint16_t>(channels * bits / 8));
  u16(bits);
  put("data", 4);
  u32(static_cast<uint32_t>(data.size()));
  put(data.data(), data.size());
  return out;
}

template <class T>
std::vector<uint8_t> Bytes(const std::vector<T>& values) {
  // Copies raw memory, so T must be a plain type such as int16_t or float.
  std::vector<uint8_t> out(values.size() * sizeof(T));
  std::memcpy(out.data(), values.data(), out.size());
  return out;
}

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSource& MakeSource(const AudioClip& played) {
    GameObject& go = scene.CreateGameObject("Music");
    auto& source = go.AddComponent<AudioSource>();
    // Turned off before the clip is assigned, so nothing sounds until a test calls Play.
    source.playOnAwake = false;
    source.clip = const_cast<AudioClip*>(&played);
    return source;
  }
  NullAudioBackend& Backend() { return *AudioOutput::Null(scene); }

  Scene scene;
  std::unique_ptr<AudioClip> clip = MakeClip("beep", 0.5f);
};

TEST_F(AudioSourceTest, EndsAfterItsLengthInRealTimeEvenWithGameTimeStopped) {
  AudioSource& source = MakeSource(*clip);
  // Playback must follow the real 0.1 s steps even so: four frames play 0.4 of the 0.5 s, and the
  // fifth ends it.
  Time::SetTimeScale(0);
  source.Play();
  for (int i = 0; i < 4; ++i) scene.Frame(0.1f);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.PlaybackPosition(), 0.4f, 1e-4);
  scene.Frame(0.1f);
  EXPECT_FALSE(source.IsPlaying());

  // The record outlives the sound and is still found by the source's id.
  const PlayRecord* record = Backend().Latest(source.GetInstanceID());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->clipName, "beep");
  EXPECT_NEAR(record->startTime, 0, 1e-6);
  EXPECT_NEAR(record->endTime, 0.5, 1e-4);
  EXPECT_EQ(Backend().PlayingCount(), 0);
}

TEST_F(AudioSourceTest, HigherPitchEndsSoonerAndLoopNeverEnds) {
  AudioSource& fast = MakeSource(*clip);
  // Pitch divides the playing time: 0.5 s at pitch 2 lasts 0.25 s, between the checks at 0.2 and
  // 0.3 s.
  fast.pitch = 2;
  AudioSource& looping = MakeSource(*clip);
  looping.loop = true;
  fast.Play();
  looping.Play();
  scene.Frame(0.2f);
  EXPECT_TRUE(fast.IsPlaying());
  scene.Frame(0.1f);
  EXPECT_FALSE(fast.IsPlaying());
  for (int i = 0; i < 10; ++i) scene.Frame(0.1f);
  EXPECT_TRUE(looping.IsPlaying());
  // 1.3 s have passed in all: two full rounds of 0.5 s and 0.3 s of the third.
  EXPECT_NEAR(looping.PlaybackPosition(), 0.3f, 1e-3);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
  GameObject& go = scene.CreateGameObject("Ambience");
  // Inactive while the component is added, so the clip is in place by the time activation starts
  // playback.
  go.SetActive(false);
  auto& source = go.AddComponent<AudioSource>();
  source.clip = clip.get();
  EXPECT_FALSE(source.IsPlaying());
  go.SetActive(true);
  EXPECT_TRUE(source.IsPlaying());
  go.SetActive(false);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(Backend().PlayingCount(), 0);
}

TEST_F(AudioSourceTest, ClipWithoutSamplesDoesNotPlay) {
  AudioClip empty;
  AudioSource& source = MakeSource(empty);
  // Stopped before it reaches the backend, so the history has no entry either.
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(Backend().History().empty());
}

TEST_F(AudioSourceTest, ListenerAndGroupVolumeReachTheBackend) {
  AudioMixer mixer;
  mixer.parameters = {{"SFXVolume", 0}};
  AudioMixerGroup group;
  group.mixer = &mixer;
  group.volumeParameter = "SFXVolume";
  AudioSource& source = MakeSource(*clip);
  source.volume = 0.5f;
  source.outputAudioMixerGroup = &group;
  auto& listener = scene.CreateGameObject("Camera").AddComponent<AudioListener>();
  source.Play();
  EXPECT_FLOAT_EQ(source.Params().gain, 0.5f);

  // Decibels become a factor of 10^(dB/20): -6.0206 gives 0.5, and times the source volume of 0.5
  // that is 0.25. A frame passes first because this check reads the gain held by the backend.
  mixer.SetFloat("SFXVolume", -6.0206f);  // half the amplitude
  scene.Frame(0.01f);
  EXPECT_NEAR(Backend().Latest(source.GetInstanceID())->params.gain, 0.25f, 1e-4);

  // The formula would still leave a tiny gain, but so low a level counts as silence, exactly 0.
  // Params reflects the new level at once, without a frame.
  mixer.SetFloat("SFXVolume", -100);
  EXPECT_FLOAT_EQ(source.Params().gain, 0);
  mixer.SetFloat("SFXVolume", 0);
  listener.SetEnabled(false);
  EXPECT_FLOAT_EQ(source.Params().gain, 0);
  listener.SetEnabled(true);
  EXPECT_FLOAT_EQ(source.Params().gain, 0.5f);
}

TEST(AudioMixerTest, OnlyExposedParametersAreSetAndRead) {
  AudioMixer mixer;
  mixer.parameters = {{"MusicVolume", -3}};
  float value = 42;
  // An unknown name returns false and leaves the output argument alone, here at 42.
  EXPECT_FALSE(mixer.SetFloat("Music", 0));
  EXPECT_FALSE(mixer.GetFloat("Music", value));
  EXPECT_EQ(value, 42);
  EXPECT_TRUE(mixer.SetFloat("MusicVolume", -100));
  EXPECT_TRUE(mixer.GetFloat("MusicVolume", value));
  EXPECT_EQ(value, -100);
}

TEST(WavTest, ReadsStereoSixteenBit) {
  const std::vector<int16_t> samples{0, -1, 32767, -32768, 1234, -1234};
  const auto bytes = MakeWav(1, 2, 22050, 16, Bytes(samples));
  PcmData pcm;
  std::string error;
  ASSERT_TRUE(ReadWav(bytes, pcm, error)) << error;
  EXPECT_EQ(pcm.channels, 2);
  EXPECT_EQ(pcm.sampleRate, 22050);
  EXPECT_EQ(pcm.format, SampleFormat::Int16);
  EXPECT_EQ(pcm.Frames(), 3);
  EXPECT_EQ(pcm.int16Samples, samples);
}

TEST(WavTest, ReadsMonoFloatAndSkipsUnknownChunks) {
  const std::vector<float> samples{0.5f, -0.25f, 1.0f, 0.0f};
  auto bytes = MakeWav(3, 1, 8000, 32, Bytes(samples));
  // A LIST chunk of odd size (padded) between the header and the format chunk.
  const std::vector<uint8_t> list{'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  // Offset 12 is just after WAVE. The chunk states 3 bytes but takes 4, so a reader that ignored
  // the padding would look for the next chunk one byte too early.
  bytes.insert(bytes.begin() + 12, list.begin(), list.end());
  PcmData pcm;
  std::string error;
  ASSERT_TRUE(ReadWav(bytes, pcm, error)) << error;
  EXPECT_EQ(pcm.format, SampleFormat::Float32);
  EXPECT_EQ(pcm.floatSamples, samples);
  EXPECT_FLOAT_EQ(pcm.Length(), 4.0f / 8000);
}

// The RIFF header and format chunk of a file whose data chunk is missing.
std::vector<uint8_t> HeaderOnly() {
  std::vector<uint8_t> bytes = MakeWav(1, 1, 8000, 16, {});
  // 12 bytes of RIFF header plus 24 of format chunk make 36, so the cut takes off exactly the data
  // chunk's header.
  bytes.resize(36);
  return bytes;
}

TEST(WavTest, RefusesWhatItCannotPlay) {
  const std::vector<uint8_t> someData(16, 0);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const std::vector<Case> cases = {
      {"not RIFF", std::vector<uint8_t>{'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0}},
      {"8-bit", MakeWav(1, 1, 8000, 8, someData)},
      {"six channels", MakeWav(1, 6, 8000, 16, someData)},
      {"zero rate", MakeWav(1, 1, 0, 16, someData)},
      {"no data chunk", HeaderOnly()},
  };
  for (const auto& c : cases) {
    PcmData pcm;
    std::string error;
    EXPECT_FALSE(ReadWav(c.bytes, pcm, error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    // A refusal must leave a reason and an empty result, so a caller never finds half-read
    // samples.
    EXPECT_EQ(pcm.Frames(), 0) << c.name;
  }
}

TEST(SynthTest, ClipLengthFollowsDurationAndSampleRate) {
  struct Case {
    Waveform waveform;
    float duration;
    int32_t sampleRate;
    int64_t frames;
  };
  // Frames are duration times rate, as in 0.12 * 44100 = 5292. A zero or negative duration, or a
  // zero rate, gives an empty clip instead of a failure.
  const Case cases[] = {
      {Waveform::Sine, 0.5f, 22050, 11025}, {Waveform::Square, 0.12f, 44100, 5292},
      {Waveform::Noise, 1.0f, 8000, 8000},  {Waveform::Triangle, 0.0f, 22050, 0},
      {Waveform::Sine, -1.0f, 22050, 0},    {Waveform::Sine, 0.5f, 0, 0},
  };
  for (const auto& c : cases) {
    SynthRecipe r;
    r.waveform = c.waveform;
    r.duration = c.duration;
    r.sampleRate = c.sampleRate;
    const PcmData pcm = Synthesize(r);
    EXPECT_EQ(pcm.Frames(), c.frames) << c.duration << " s at " << c.sampleRate;
    EXPECT_EQ(pcm.channels, 1);
  }
}

// A tune plays its notes in order, each at its pitch and with its own envelope: an octave up
// doubles the cycles of the second note, and each note starts again from silence.
TEST(SynthTest, ATunePlaysItsNotesInOrderEachWithItsOwnEnvelope) {
  SynthRecipe r;
  r.waveform = Waveform::Sine;
  r.startFrequency = 220;
  // Semitones above startFrequency: 12 doubles it, 7 multiplies it by 2^(7/12), about 1.498. Three
  // notes of 0.5 s fill the 1.5 s.
  r.notes = {0, 12, 7};
  r.noteLength = 0.5f;
  r.duration = 1.5f;
  r.attack = 0.01f;
  const PcmData pcm = Synthesize(r);
  const auto perNote = static_cast<std::size_t>(0.5f * static_cast<float>(r.sampleRate));
  ASSERT_EQ(pcm.floatSamples.size(), 3 * perNote);
  // Counts upward zero crossings, one per cycle. Starting one sample into the note keeps each
  // compared pair inside it, so the step between notes is not counted.
  const auto rises = [&](std::size_t note) {
    int n = 0;
    for (std::size_t i = note * perNote + 1; i < (note + 1) * perNote; ++i)
      n += pcm.floatSamples[i - 1] < 0 && pcm.floatSamples[i] >= 0 ? 1 : 0;
    return n;
  };
  EXPECT_NEAR(rises(0), 110, 2);                            // 220 Hz for half a second
  EXPECT_NEAR(rises(1), 220, 2);                            // an octave up
  EXPECT_NEAR(rises(2), 110 * std::pow(2.0, 7.0 / 12), 2);  // a fifth above the first
  EXPECT_NEAR(pcm.floatSamples[perNote], 0.0f, 1e-6f);      // the second note's attack
}

TEST(SynthTest, EnvelopeAndVolumeBoundTheSamples) {
  SynthRecipe r;
  // A square wave is at full swing from its first sample, so the silent start can come only from
  // the envelope.
  r.waveform = Waveform::Square;
  r.duration = 0.2f;
  r.attack = 0.05f;
  r.decay = 0.1f;
  r.volume = 0.4f;
  const PcmData pcm = Synthesize(r);
  float peak = 0;
  for (float s : pcm.floatSamples) peak = std::max(peak, std::abs(s));
  EXPECT_NEAR(peak, 0.4f, 1e-3);
  EXPECT_EQ(pcm.floatSamples.front(), 0);  // the attack starts from silence
  // Decayed to silence after attack + decay, though the clip lasts longer.
  const auto silentFrom = static_cast<std::size_t>(0.151f * r.sampleRate);
  for (std::size_t i = silentFrom; i < pcm.floatSamples.size(); ++i) ASSERT_EQ(pcm.floatSamples[i], 0) << i;
}

class AudioClipAssetTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterEngineTypes(); }
  void Write(const std::string& relative, const std::string& text) {
    // Binary mode keeps WAV bytes unchanged, and the temporary stream closes at the end of the
    // statement, so the file is complete before it is loaded.
    std::ofstream(dir.File(relative), std::ios::binary) << text;
  }
  TestSupport::TempDir dir;
};

TEST_F(AudioClipAssetTest, FileClipIsDecodedAtLoadAndAMissingFileIsAProblem) {
  const std::vector<int16_t> samples(441, 100);
  const auto wav = MakeWav(1, 1, 44100, 16, Bytes(samples));
  Write("blip.wav", std::string(wav.begin(), wav.end()));
  Write("blip.json", R"({"type": "AudioClip", "fields": {"file": "blip.wav"}})");
  Write("gone.json", R"({"type": "AudioClip", "fields": {"file": "gone.wav"}})");
  AssetDatabase db;
  // One bad clip makes the load return false, yet both assets exist afterwards: blip is usable,
  // and gone is an empty clip of length 0.
  EXPECT_FALSE(db.LoadFolder(dir.Path()));
  ASSERT_EQ(db.Problems().size(), 1u);
  EXPECT_EQ(db.Problems()[0].file, "gone.json");
  const AudioClip* blip = db.Load<AudioClip>("blip");
  ASSERT_NE(blip, nullptr);
  EXPECT_FLOAT_EQ(blip->Length(), 0.01f);
  EXPECT_EQ(blip->Frequency(), 44100);
  EXPECT_EQ(db.Load<AudioClip>("gone")->Length(), 0);
}

TEST_F(AudioClipAssetTest, ShippedSoundsAreGeneratedShortClips) {
  AssetDatabase db;
  // Loads the project's own sound files, so a recipe changed to 0.02 s or less, or to 1 s or more,
  // fails below.
  ASSERT_TRUE(db.LoadFolder(std::string(TILTCRUSH_ASSETS_DIR) + "/sounds"))
      << db.Problems().front().ToString();
  for (const char* name : {"crush_pop", "death", "win", "coin", "tap"}) {
    const AudioClip* clip = db.Load<AudioClip>(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_GT(clip->Length(), 0.02f) << name;
    EXPECT_LT(clip->Length(), 1.0f) << name;
  }
}

TEST_F(AudioClipAssetTest, ClipThatCannotSoundIsAProblem) {
  Write("mute.json", R"({"type": "AudioClip", "fields": {"synth": {"waveform": "sine"}}})");
  Write("shrill.json", R"({"type": "AudioClip", "fields": {"synth": {"duration": 1, "sampleRate": 0}}})");
  Write("outside.json", R"({"type": "AudioClip", "fields": {"file": "../theme.wav"}})");
  AssetDatabase db;
  EXPECT_FALSE(db.LoadFolder(dir.Path()));
  std::vector<std::string> files;
  for (const auto& p : db.Problems()) files.push_back(p.file);
  // The order is not alphabetical: the path that leaves the folder is reported ahead of the two
  // synth clips. Of those, mute gives no duration and shrill a rate of 0.
  EXPECT_EQ(files, (std::vector<std::string>{"outside.json", "mute.json", "shrill.json"}));
}

}  // namespace
