/*
 * Writes each taptic call as one log line with the raw integer kind, without consulting
 * VibrationManager::LogEnabled as the desktop Java bridge does.
 */
#include "toolkit/vibration/desktop_taptic_plugin.h"

#include <fmt/format.h>

#include "engine/log.h"

namespace Vorn::Toolkit {

void DesktopTapticPlugin::_tapticNotification(int32_t type) {
  Engine::Log::Info(fmt::format("Haptics (desktop): taptic notification {}", type));
}

void DesktopTapticPlugin::_tapticImpact(int32_t style) {
  Engine::Log::Info(fmt::format("Haptics (desktop): taptic impact {}", style));
}

void DesktopTapticPlugin::_tapticSelection() {
  Engine::Log::Info("Haptics (desktop): taptic selection");
}

}  // namespace Vorn::Toolkit
