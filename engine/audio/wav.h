#pragma once
// ReadWav: our reader of RIFF/WAVE files, mono or stereo, 16-bit integer or 32-bit float PCM
// (plain or in the extensible header). Anything else is refused with a reason, never guessed.

#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/pcm.h"

namespace Engine {

// Fills out and returns true, or leaves out alone, sets error and returns false.
bool ReadWav(std::span<const uint8_t> bytes, PcmData& out, std::string& error);

}  // namespace Engine
