#pragma once
// Screen and UI helpers the gameplay needs.
//
//   UIUtils::IsInputBlocked(screenPosition) — true when the point lies over a button or an
//     input-blocking widget. There are no widgets yet, so nothing blocks.

#include "engine/math.h"

namespace Vorn::Toolkit::UI {

class UIUtils {
 public:
  static bool IsInputBlocked(const Engine::Vector3& /*screenPosition*/) { return false; }
};

}  // namespace Vorn::Toolkit::UI
