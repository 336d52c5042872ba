/*
 * Applies a randomly drawn tint id on each reset; without a body or ids, the colour stays
 * unchanged.
 */
#include "actors/crowd_tint.h"

#include "engine/random.h"

void CrowdTint::OnReset() {
  Ambiance::AmbianceSpecialColor* color = body.Get();
  if (!color || tintIds.empty()) return;
  const auto count = static_cast<int32_t>(tintIds.size());
  color->id = tintIds[static_cast<std::size_t>(Engine::Random::Range(0, count))];
  color->Apply();
}
