#pragma once
// Random numbers.
//
//   SeededRandom — a seeded generator: the same seed gives the same sequence on every platform.
//                  PCG32 (XSH-RR, 64-bit state, odd increment), seeded through SplitMix64.
//   Random       — the global generator of the current scene, for draws that need no seed;
//                  it is reseeded with every new scene so runs and tests stay reproducible.

#include <array>
#include <cstdint>

namespace Engine {

class SeededRandom {
 public:
  static constexpr std::size_t kStateSize = 16;
  using State = std::array<uint8_t, kStateSize>;

  explicit SeededRandom(int32_t seed);
  static SeededRandom FromTime();  // seeded from the wall clock

  int32_t Next();                          // [0, 2^31 - 1)
  int32_t Next(int32_t min, int32_t max);  // [min, max); returns min when max <= min
  double NextDouble();                     // [0, 1)

  State SaveState() const;  // little-endian state then increment
  static SeededRandom FromState(const State& state);

 private:
  SeededRandom() = default;
  uint32_t NextU32();
  uint64_t state_ = 0;
  uint64_t inc_ = 1;
};

class Random {
 public:
  static float Value();                            // [0, 1]
  static float Range(float min, float max);        // [min, max]
  static int32_t Range(int32_t min, int32_t max);  // [min, max); min when max <= min
  static void InitState(int32_t seed);
  static SeededRandom& Generator();  // the installed generator, or a process-wide fallback

  // A scene installs its own generator while it is current.
  static void SetCurrent(SeededRandom* generator);
};

}  // namespace Engine
