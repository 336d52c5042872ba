#pragma once
// ScreenAutorotation: follows the phone's own auto-rotate switch. Each time the application
// gains focus it reads Android's "accelerometer_rotation" system setting through the Java
// bridge and allows the four automatic orientations exactly when the player has auto-rotate
// on, then puts the screen in automatic rotation.
//
// A query that fails (no activity, no such setting, a desktop build whose bridge has no
// settings) leaves the rotation settings as they were: on a desktop it does nothing.
//
//   SetBridge — the backend, as for haptics (toolkit/vibration/android_java_bridge.h); the
//               desktop one until a test or a phone build installs another. Per scene.

#include <string_view>

#include "engine/component.h"
#include "engine/reflect.h"
#include "toolkit/vibration/android_java_bridge.h"

namespace Vorn::Toolkit {

class ScreenAutorotation : public Engine::Component {
 public:
  static constexpr std::string_view kPlayerClass = "com.tiltcrush.engine.Player";
  static constexpr std::string_view kSettingsClass = "android.provider.Settings$System";
  static constexpr std::string_view kSetting = "accelerometer_rotation";

  void OnApplicationFocus(bool focused) override;
  // Reads the setting and applies it; false when the query failed and nothing changed.
  static bool Apply();

  // Not owned; it must outlive its use in the current scene. Null goes back to the desktop one.
  static void SetBridge(AndroidJavaBridge* bridge);

  static void Reflect(Engine::Fields<ScreenAutorotation>&) {}
};

}  // namespace Vorn::Toolkit
