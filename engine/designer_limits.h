#pragma once
// The largest value of every count a designer sets, in one place. A count past its bound is an
// asset problem naming the file and the JSON pointer (Fields::Field with a bound, engine/reflect.h)
// and is held to the bound, so a typo of a few digits is caught at load instead of allocating
// without end or freezing a level. Crowds run to a few hundred characters per section and the
// benchmarks to 10,000: the bounds sit well above both.

#include <cstdint>

namespace Engine::DesignerLimits {

struct Bound {
  int64_t min;
  int64_t max;
};

// Objects that one setting creates at once: a pool's preload, a spawner's characters.
inline constexpr Bound kObjectsPerSetting{0, 20000};
// The places of one ring or row of a layout.
inline constexpr Bound kPlacesPerRow{0, 20000};
// Live particles of one effect, and the particles of one burst.
inline constexpr Bound kParticles{0, 100000};
// Coins flying to the balance from one award.
inline constexpr Bound kFlyingCoins{0, 1000};
// Points of a ground grid that a spawner may walk: a tiny spacing on a wide ground would
// otherwise mean a ray cast for each of billions of points.
inline constexpr int32_t kGridPoints = 100000;

}  // namespace Engine::DesignerLimits
