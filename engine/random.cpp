#include "engine/random.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace Engine {
namespace {

constexpr uint64_t kPcgMultiplier = 6364136223846793005ULL;

uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

SeededRandom* g_current = nullptr;

SeededRandom& Fallback() {
  static SeededRandom fallback(0);
  return fallback;
}

}  // namespace

SeededRandom::SeededRandom(int32_t seed) {
  // Zero-extend rather than sign-extend so the expansion does not depend on how a negative seed
  // is widened; SplitMix64 then spreads nearby seeds (level indices) over unrelated streams.
  uint64_t x = static_cast<uint32_t>(seed);
  state_ = SplitMix64(x);
  inc_ = SplitMix64(x) | 1u;
}

SeededRandom SeededRandom::FromTime() {
  // Two generators made within one clock tick must still differ, hence the call counter.
  static std::atomic<uint64_t> calls{0};
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  uint64_t x = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
  x ^= calls.fetch_add(1, std::memory_order_relaxed) * 0x9E3779B97F4A7C15ULL;
  const uint64_t mixed = SplitMix64(x);
  return SeededRandom(static_cast<int32_t>(static_cast<uint32_t>(mixed ^ (mixed >> 32))));
}

uint32_t SeededRandom::NextU32() {
  const uint64_t old = state_;
  state_ = old * kPcgMultiplier + inc_;
  const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int32_t SeededRandom::Next() {
  return Next(0, 0x7FFFFFFF);
}

int32_t SeededRandom::Next(int32_t min, int32_t max) {
  if (max <= min) return min;
  // Lemire's multiply-shift with rejection: no modulo bias, and usually a single draw.
  const auto range = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
  uint64_t m = static_cast<uint64_t>(NextU32()) * range;
  auto low = static_cast<uint32_t>(m);
  if (low < range) {
    const uint32_t threshold = (0u - range) % range;
    while (low < threshold) {
      m = static_cast<uint64_t>(NextU32()) * range;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int32_t>(static_cast<int64_t>(min) + static_cast<int64_t>(m >> 32));
}

double SeededRandom::NextDouble() {
  const uint64_t high = NextU32();
  const uint64_t bits = ((high << 32) | NextU32()) >> 11;
  return static_cast<double>(bits) * 0x1.0p-53;
}

SeededRandom::State SeededRandom::SaveState() const {
  State bytes{};
  for (std::size_t i = 0; i < 8; ++i) {
    bytes[i] = static_cast<uint8_t>(state_ >> (8 * i));
    bytes[8 + i] = static_cast<uint8_t>(inc_ >> (8 * i));
  }
  return bytes;
}

SeededRandom SeededRandom::FromState(const State& bytes) {
  SeededRandom random;
  random.state_ = 0;
  random.inc_ = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    random.state_ |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    random.inc_ |= static_cast<uint64_t>(bytes[8 + i]) << (8 * i);
  }
  // Saved states always carry an odd increment; forcing it keeps hand-made bytes on a
  // full-period stream instead of a degenerate one.
  random.inc_ |= 1u;
  return random;
}

float Random::Value() {
  // Next() tops out at 2^31 - 2, so this reaches both 0 and 1: a designer's 0..1 range includes
  // its ends.
  return static_cast<float>(static_cast<double>(Generator().Next()) / 2147483646.0);
}

float Random::Range(float min, float max) {
  const double value = min + (static_cast<double>(max) - min) * Value();
  // Rounding back to float must not step outside the bounds the caller asked for.
  return std::clamp(static_cast<float>(value), std::min(min, max), std::max(min, max));
}

int32_t Random::Range(int32_t min, int32_t max) {
  return Generator().Next(min, max);
}

void Random::InitState(int32_t seed) {
  Generator() = SeededRandom(seed);
}

SeededRandom& Random::Generator() {
  return g_current ? *g_current : Fallback();
}

void Random::SetCurrent(SeededRandom* generator) {
  g_current = generator;
}

}  // namespace Engine
