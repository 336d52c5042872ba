#pragma once
// UIBestScorePanel: a score counter placed at a point of the world.
//
//   Setup(position, score) — moves the panel's own transform to position (world space) and
//                            shows score at once

#include <cstdint>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "toolkit/ui/ui_incrementable_counter.h"

namespace Vorn::Toolkit::UI {

class UIBestScorePanel : public Engine::Component {
 public:
  // Designer setting.
  Engine::Ref<UIIncrementableCounter> scoreCounter;

  void Setup(const Engine::Vector3& position, int32_t score);

  static void Reflect(Engine::Fields<UIBestScorePanel>& f) {
    f.Field("scoreCounter", &UIBestScorePanel::scoreCounter);
  }
};

}  // namespace Vorn::Toolkit::UI
