#pragma once
// The four native haptics functions of an iOS build, as an interface with swappable backends
// (no Taptic Engine on a desktop or in CI).
//
//   IosTapticPlugin — _tapticNotification(type), _tapticImpact(style), _tapticSelection(),
//                     _tapticIsSupport()
//
// Backends: DesktopTapticPlugin (logs, not supported), RecordingTapticPlugin (tests). The
// integers are the values of NotificationFeedback and ImpactFeedback.

#include <cstdint>

namespace Vorn::Toolkit {

class IosTapticPlugin {
 public:
  virtual ~IosTapticPlugin() = default;
  virtual void _tapticNotification(int32_t type) = 0;
  virtual void _tapticImpact(int32_t style) = 0;
  virtual void _tapticSelection() = 0;
  virtual bool _tapticIsSupport() = 0;
};

}  // namespace Vorn::Toolkit
