#pragma once
// The iOS haptics functions of desktop and headless builds: one plain log line per pulse,
// e.g. "Haptics (desktop): taptic impact 2"; reports no support, as Android builds do.

#include "toolkit/vibration/ios_taptic_plugin.h"

namespace Vorn::Toolkit {

class DesktopTapticPlugin final : public IosTapticPlugin {
 public:
  void _tapticNotification(int32_t type) override;
  void _tapticImpact(int32_t style) override;
  void _tapticSelection() override;
  bool _tapticIsSupport() override { return false; }
};

}  // namespace Vorn::Toolkit
