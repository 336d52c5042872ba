/*
 * Forwards each haptic request, its enum cast to the plugin's integer, to the backend chosen for
 * the current scene.
 */
#include "toolkit/vibration/ios_taptic_manager.h"

#include "toolkit/vibration/desktop_taptic_plugin.h"
#include "toolkit/vibration/scene_statics.h"

namespace Vorn::Toolkit {
namespace {

struct TapticState {
  // Held by value, so a reference from Plugin() to it lasts only as long as this state.
  DesktopTapticPlugin desktop;
  IosTapticPlugin* installed = nullptr;
};

TapticState& Taptics() {
  return vibration_internal::SceneStaticsOrDefault<TapticState>();
}

}  // namespace

void IosTapticManager::Notification(NotificationFeedback feedback) {
  Plugin()._tapticNotification(static_cast<int32_t>(feedback));
}

void IosTapticManager::Impact(ImpactFeedback feedback) {
  Plugin()._tapticImpact(static_cast<int32_t>(feedback));
}

void IosTapticManager::Selection() {
  Plugin()._tapticSelection();
}

bool IosTapticManager::IsSupport() {
  return Plugin()._tapticIsSupport();
}

void IosTapticManager::SetPlugin(IosTapticPlugin* plugin) {
  // A plugin set while no scene is current goes unseen once one is.
  Taptics().installed = plugin;
}

IosTapticPlugin& IosTapticManager::Plugin() {
  TapticState& state = Taptics();
  // Looked up on every call, so a swap counts from the next pulse.
  return state.installed ? *state.installed : state.desktop;
}

}  // namespace Vorn::Toolkit
