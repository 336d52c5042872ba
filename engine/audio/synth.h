#pragma once
// Our sound generator: short effect sounds built from a recipe instead of committed recordings.
//
//   SynthRecipe — waveform, frequency sweep, attack/decay envelope, duration, volume
//   Synthesize  — renders a recipe to mono float samples
//
// The sweep is exponential (equal musical steps per second); noise is sampled and held at the
// sweep's frequency, so it has a pitch and can sweep too. Rendering is deterministic: the same
// recipe gives the same samples on every machine.

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/pcm.h"
#include "engine/reflect.h"

namespace Engine {

enum class Waveform { Sine, Square, Triangle, Noise };

template <>
struct EnumNames<Waveform> {
  static std::vector<std::pair<std::string_view, Waveform>> Names() {
    return {{"sine", Waveform::Sine},
            {"square", Waveform::Square},
            {"triangle", Waveform::Triangle},
            {"noise", Waveform::Noise}};
  }
};

struct SynthRecipe {
  Waveform waveform = Waveform::Sine;
  float startFrequency = 440;  // Hz
  float endFrequency = 440;    // Hz, reached at the end of the clip
  float attack = 0.005f;       // seconds from silence to full volume
  float decay = 0;             // seconds from full volume back to silence; 0 holds to the end
  float duration = 0;          // seconds; the clip's length
  float volume = 0.5f;         // peak amplitude, 0..1
  int32_t sampleRate = 22050;
  int32_t seed = 1;  // noise only
  // A tune instead of a sweep: the clip plays these notes (semitones above startFrequency) one
  // after another, noteLength seconds each, every one with its own attack and decay; a clip of
  // notes × noteLength seconds loops seamlessly.
  std::vector<int32_t> notes;
  float noteLength = 0.25f;

  static void Reflect(Fields<SynthRecipe>& f) {
    f.Field("waveform", &SynthRecipe::waveform)
        .Field("startFrequency", &SynthRecipe::startFrequency)
        .Field("endFrequency", &SynthRecipe::endFrequency)
        .Field("attack", &SynthRecipe::attack)
        .Field("decay", &SynthRecipe::decay)
        .Field("duration", &SynthRecipe::duration)
        .Field("volume", &SynthRecipe::volume)
        .Field("sampleRate", &SynthRecipe::sampleRate)
        .Field("seed", &SynthRecipe::seed)
        .Field("notes", &SynthRecipe::notes)
        .Field("noteLength", &SynthRecipe::noteLength);
  }
};

// Number of frames a recipe renders to (0 for a recipe that cannot sound).
int64_t SynthFrameCount(const SynthRecipe& recipe);

// Mono float samples; an unusable recipe (no duration, no sample rate) gives an empty clip.
PcmData Synthesize(const SynthRecipe& recipe);

// Reasons a recipe cannot be rendered as written, for asset checks.
void CheckRecipe(const SynthRecipe& recipe, std::vector<std::string>& problems);

}  // namespace Engine
