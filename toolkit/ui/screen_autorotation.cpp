/*
 * Copies the system's auto-rotate switch into the engine's screen settings whenever focus returns.
 * Apply picks the scene's bridge, queries the setting through it, and touches the screen only if a
 * value came back. The bridge choice is shared state, so SetBridge must run before the Apply it is
 * meant to affect.
 */
#include "toolkit/ui/screen_autorotation.h"

#include <array>
#include <optional>

#include "engine/screen.h"
#include "toolkit/vibration/desktop_java_bridge.h"
#include "toolkit/vibration/scene_statics.h"

namespace Vorn::Toolkit {
namespace {

struct AutorotationBridge {
  // Held by value beside the pointer, so the fallback that Bridge() returns by reference lives as
  // long as this state.
  DesktopJavaBridge desktop;
  AndroidJavaBridge* installed = nullptr;
};

AndroidJavaBridge& Bridge() {
  auto& state = vibration_internal::SceneStaticsOrDefault<AutorotationBridge>();
  return state.installed ? *state.installed : state.desktop;
}

std::optional<int32_t> ReadSetting(AndroidJavaBridge& bridge) {
  const JavaClass player = bridge.OpenClass(ScreenAutorotation::kPlayerClass);
  const JavaObject activity = bridge.GetStaticObjectField(player, "currentActivity");
  const JavaObject resolver = bridge.CallObjectMethod(activity, "getContentResolver", {});
  std::optional<int32_t> value;
  // Without a resolver the query is skipped and value stays empty, yet the references already
  // obtained are still released below.
  if (resolver) {
    const JavaClass settings = bridge.OpenClass(ScreenAutorotation::kSettingsClass);
    const std::array<JavaValue, 2> args{resolver, ScreenAutorotation::kSetting};
    value = bridge.CallStaticIntMethod(settings, "getInt", args);
    if (settings) bridge.DeleteClassRef(settings);
  }
  if (resolver) bridge.DeleteObjectRef(resolver);
  if (activity) bridge.DeleteObjectRef(activity);
  if (player) bridge.DeleteClassRef(player);
  return value;
}

}  // namespace

void ScreenAutorotation::OnApplicationFocus(bool focused) {
  if (focused) Apply();
}

bool ScreenAutorotation::Apply() {
  const std::optional<int32_t> value = ReadSetting(Bridge());
  if (!value) return false;
  // Only 1 counts as on; another value still applies, disallowing all four orientations.
  const bool on = *value == 1;
  for (const Engine::ScreenOrientation o :
       {Engine::ScreenOrientation::Portrait, Engine::ScreenOrientation::PortraitUpsideDown,
        Engine::ScreenOrientation::LandscapeLeft, Engine::ScreenOrientation::LandscapeRight})
    Engine::Screen::SetAutorotation(o, on);
  Engine::Screen::SetOrientation(Engine::ScreenOrientation::AutoRotation);
  return true;
}

void ScreenAutorotation::SetBridge(AndroidJavaBridge* bridge) {
  vibration_internal::SceneStaticsOrDefault<AutorotationBridge>().installed = bridge;
}

}  // namespace Vorn::Toolkit
