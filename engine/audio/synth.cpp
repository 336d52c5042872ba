/*
 * Renders a recipe sample by sample into mono floats. A running phase drives the waveform, the
 * sweep or the note list sets how fast it advances, and the envelope shapes the level. Usable
 * gates the frame count, so a recipe outside its limits renders to nothing, while CheckRecipe puts
 * the reasons into words.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace Engine {
namespace {

constexpr int32_t kMaxSampleRate = 192000;
constexpr float kMaxDuration = 30.0f;  // effect sounds, not music

bool Usable(const SynthRecipe& r) {
  return r.duration > 0 && r.duration <= kMaxDuration && r.sampleRate > 0 && r.sampleRate <= kMaxSampleRate;
}

// With attack 0.1 and decay 0.4 the level is 0.5 at 0.05 s, 1 at 0.1 s, 0.5 again at 0.3 s and 0
// from 0.5 s on.
float Envelope(const SynthRecipe& r, float t) {
  if (r.attack > 0 && t < r.attack) return t / r.attack;
  if (r.decay <= 0) return 1.0f;
  const float sinceAttack = t - std::max(r.attack, 0.0f);
  return std::max(0.0f, 1.0f - sinceAttack / r.decay);
}

// xorshift32: tiny and the same everywhere, unlike std's distributions.
float NextNoise(uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  // Dividing by 2^31 and subtracting 1 maps the 32-bit state to -1..1.
  return static_cast<float>(state) / 2147483648.0f - 1.0f;
}

}  // namespace

int64_t SynthFrameCount(const SynthRecipe& recipe) {
  if (!Usable(recipe)) return 0;
  // Half a second at 22050 Hz gives 11025 frames.
  return static_cast<int64_t>(std::lround(static_cast<double>(recipe.duration) * recipe.sampleRate));
}

PcmData Synthesize(const SynthRecipe& recipe) {
  PcmData out;
  out.channels = 1;
  out.sampleRate = std::clamp(recipe.sampleRate, 1, kMaxSampleRate);
  out.format = SampleFormat::Float32;
  const int64_t frames = SynthFrameCount(recipe);
  out.floatSamples.resize(static_cast<std::size_t>(frames));

  // The floor of 1 Hz keeps the ratio f1 / f0 and its power defined.
  const float f0 = std::max(recipe.startFrequency, 1.0f);
  const float f1 = std::max(recipe.endFrequency, 1.0f);
  const float volume = std::clamp(recipe.volume, 0.0f, 1.0f);
  // A xorshift state of 0 would stay 0 forever, so the low bit is forced on; seeds 2 and 3
  // therefore sound alike.
  uint32_t noiseState = static_cast<uint32_t>(recipe.seed) | 1u;
  float held = NextNoise(noiseState);
  double phase = 0;  // in cycles
  for (int64_t i = 0; i < frames; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(out.sampleRate);
    // A sweep from 200 to 800 Hz passes 400 Hz at half time.
    float frequency = f0 * std::pow(f1 / f0, t / recipe.duration);
    float local = t;
    if (!recipe.notes.empty() && recipe.noteLength > 0) {
      // Notes repeat when the clip outlasts them: with three notes of 0.25 s, t = 0.8 is step 3,
      // which wraps to note 0, 0.05 s into it.
      const auto note = static_cast<std::size_t>(t / recipe.noteLength) % recipe.notes.size();
      local = std::fmod(t, recipe.noteLength);
      frequency = f0 * std::pow(2.0f, static_cast<float>(recipe.notes[note]) / 12.0f);
    }
    float wave = 0;
    switch (recipe.waveform) {
      case Waveform::Sine:
        wave = static_cast<float>(std::sin(2 * std::numbers::pi * phase));
        break;
      case Waveform::Square:
        wave = phase < 0.5 ? 1.0f : -1.0f;
        break;
      case Waveform::Triangle:
        wave = static_cast<float>(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase);
        break;
      case Waveform::Noise:
        wave = held;
        break;
    }
    out.floatSamples[static_cast<std::size_t>(i)] = wave * volume * Envelope(recipe, local);
    // Adding up the phase, rather than multiplying time by frequency, keeps the wave continuous
    // while the frequency changes.
    phase += static_cast<double>(frequency) / out.sampleRate;
    if (phase >= 1) {
      // floor rather than 1, because a frequency above the sample rate can pass several cycles in
      // one step. Noise draws one new value here and holds it until the next wrap.
      phase -= std::floor(phase);
      held = NextNoise(noiseState);
    }
  }
  return out;
}

// The tests are independent, so one recipe can add several problems. Frequencies of 0 or less are
// reported here although Synthesize would raise them to 1 Hz.
void CheckRecipe(const SynthRecipe& recipe, std::vector<std::string>& problems) {
  if (recipe.duration <= 0) problems.push_back("a generated sound needs a duration above 0");
  if (recipe.duration > kMaxDuration) problems.push_back("a generated sound lasts at most 30 s");
  if (recipe.sampleRate <= 0 || recipe.sampleRate > kMaxSampleRate)
    problems.push_back("the sample rate must be between 1 and 192000");
  if (recipe.startFrequency <= 0 || recipe.endFrequency <= 0)
    problems.push_back("frequencies must be above 0");
}

}  // namespace Engine
