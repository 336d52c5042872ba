#pragma once
// CrowdTint: gives each character taken from the pool one of a few looks, so a crowd of hundreds
// reads as people rather than a carpet. The looks are special-material ids of the ambiance, so
// every ambiance colours them; the choice is a draw of the scene's global generator.
// The look is drawn each time the character is taken from the pool, before it is shown.

#include <string>
#include <vector>

#include "ambiance/ambiance_special_color.h"
#include "engine/engine.h"
#include "toolkit/pooling/pooled_object_listener.h"

class CrowdTint : public Engine::Component, public Vorn::Toolkit::PooledObjectListener {
 public:
  Engine::Ref<Ambiance::AmbianceSpecialColor> body;
  std::vector<std::string> tintIds;

  void OnReset() override;
  void OnRelease() override {}

  static void Reflect(Engine::Fields<CrowdTint>& f) {
    f.Field("body", &CrowdTint::body).Field("tintIds", &CrowdTint::tintIds);
  }
};
