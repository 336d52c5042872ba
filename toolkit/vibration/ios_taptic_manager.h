#pragma once
// iOS haptic kinds over the native plugin functions. The vibration front end does not use it;
// it is here for game code that wants the finer iOS feedback kinds.
//
//   NotificationFeedback — Success, Warning, Error
//   ImpactFeedback       — Light, Medium, Heavy
//   IosTapticManager     — Notification, Impact, Selection, IsSupport; SetPlugin
//
// The plugin is DesktopTapticPlugin until an iOS build or a test installs another; like the rest
// of haptics, the choice belongs to the current scene (see scene_statics.h).

#include <cstdint>

#include "toolkit/vibration/ios_taptic_plugin.h"

namespace Vorn::Toolkit {

enum class NotificationFeedback : int32_t { Success = 0, Warning = 1, Error = 2 };
enum class ImpactFeedback : int32_t { Light = 0, Medium = 1, Heavy = 2 };

class IosTapticManager {
 public:
  IosTapticManager() = delete;

  static void Notification(NotificationFeedback feedback);
  static void Impact(ImpactFeedback feedback);
  static void Selection();
  static bool IsSupport();

  // Not owned; it must outlive its use in the current scene. Null goes back to the desktop one.
  static void SetPlugin(IosTapticPlugin* plugin);
  static IosTapticPlugin& Plugin();
};

}  // namespace Vorn::Toolkit
