/*
 * Parses a WAVE file held in memory into samples. ReadWav walks the chunks to collect the format
 * fields and a view of the sample bytes, and checks and converts them only after the walk, so the
 * two chunks may come in either order. Numbers are put together byte by byte, low byte first, so
 * neither alignment nor the machine's byte order matters.
 */
#include "engine/audio/wav.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Engine {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint16_t U16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
  // Widened before the shift: a top byte of 0x80 or more would otherwise reach the sign bit of an
  // int.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
bool Tag(const uint8_t* p, const char* tag) {
  return std::memcmp(p, tag, 4) == 0;
}

}  // namespace

bool ReadWav(std::span<const uint8_t> bytes, PcmData& out, std::string& error) {
  if (bytes.size() < 12 || !Tag(bytes.data(), "RIFF") || !Tag(bytes.data() + 8, "WAVE")) {
    error = "not a WAVE file";
    return false;
  }
  bool haveFormat = false;
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  std::span<const uint8_t> data;
  bool haveData = false;
  std::size_t pos = 12;
  // Chunks are walked by their declared sizes; a size running past the end is cut to the end,
  // as many writers leave a wrong size on the last chunk.
  while (pos + 8 <= bytes.size()) {
    const uint8_t* header = bytes.data() + pos;
    const std::size_t size = U32(header + 4);
    const std::size_t start = pos + 8;
    const std::size_t available = std::min(size, bytes.size() - start);
    if (Tag(header, "fmt ")) {
      if (available < 16) {
        error = "the format chunk is too short";
        return false;
      }
      const uint8_t* f = bytes.data() + start;
      format = U16(f);
      channels = U16(f + 2);
      rate = U32(f + 4);
      bits = U16(f + 14);
      // The extensible header keeps the real format code at offset 24, so 26 bytes are needed;
      // with fewer, format stays 0xFFFE and is refused below.
      if (format == kFormatExtensible && available >= 26) format = U16(f + 24);
      haveFormat = true;
    } else if (Tag(header, "data")) {
      data = bytes.subspan(start, available);
      haveData = true;
    }
    // Chunks are padded to an even length: size 5 at pos 12 gives start 20 and next pos 26.
    pos = start + size + (size & 1);
  }
  if (!haveFormat || !haveData) {
    error = haveFormat ? "no data chunk" : "no format chunk";
    return false;
  }
  if (channels != 1 && channels != 2) {
    error = "only mono and stereo sounds are supported";
    return false;
  }
  if (rate == 0) {
    error = "the sample rate is 0";
    return false;
  }
  PcmData pcm;
  pcm.channels = channels;
  pcm.sampleRate = static_cast<int>(rate);
  // Stereo 16-bit makes 4 bytes a frame, so 10 data bytes give 2 frames and the last 2 are
  // dropped. Below 8 bits this is 0, which must not be divided by.
  const std::size_t frameBytes = static_cast<std::size_t>(channels) * (bits / 8);
  const std::size_t frames = frameBytes ? data.size() / frameBytes : 0;
  if (format == kFormatPcm && bits == 16) {
    pcm.format = SampleFormat::Int16;
    pcm.int16Samples.resize(frames * channels);
    for (std::size_t i = 0; i < pcm.int16Samples.size(); ++i)
      pcm.int16Samples[i] = static_cast<int16_t>(U16(data.data() + 2 * i));
  } else if (format == kFormatFloat && bits == 32) {
    pcm.format = SampleFormat::Float32;
    pcm.floatSamples.resize(frames * channels);
    for (std::size_t i = 0; i < pcm.floatSamples.size(); ++i) {
      const uint32_t raw = U32(data.data() + 4 * i);
      std::memcpy(&pcm.floatSamples[i], &raw, sizeof raw);
    }
  } else {
    error = "only 16-bit integer and 32-bit float samples are supported";
    return false;
  }
  out = std::move(pcm);
  return true;
}

}  // namespace Engine
