#pragma once
// The Java bridge of desktop and headless builds: no phone, so each vibration becomes one plain
// log line such as "Haptics (desktop): one-shot 25 ms at amplitude 64".
//
// It plays a recent phone (API level 34, DEFAULT_AMPLITUDE -1) so that the log shows the modern
// one-shot path with its amplitude, the one nearly every player's device takes. It has no
// vibrator to offer: hasVibrator and hasAmplitudeControl answer false. It has no system settings
// either: every static int method fails, so what reads one (screen auto-rotation) changes nothing.

#include <cstdint>
#include <string>
#include <unordered_map>

#include "toolkit/vibration/android_java_bridge.h"

namespace Vorn::Toolkit {

class DesktopJavaBridge final : public AndroidJavaBridge {
 public:
  static constexpr int32_t kSdkInt = 34;
  static constexpr int32_t kDefaultAmplitude = -1;

  JavaClass OpenClass(std::string_view className) override;
  void DeleteClassRef(JavaClass javaClass) override;
  void DeleteObjectRef(JavaObject object) override;
  int32_t GetStaticIntField(JavaClass javaClass, std::string_view field) override;
  JavaObject GetStaticObjectField(JavaClass javaClass, std::string_view field) override;
  JavaObject CallStaticObjectMethod(JavaClass javaClass, std::string_view method,
                                    std::span<const JavaValue> args) override;
  std::optional<int32_t> CallStaticIntMethod(JavaClass javaClass, std::string_view method,
                                             std::span<const JavaValue> args) override;
  JavaObject CallObjectMethod(JavaObject target, std::string_view method,
                              std::span<const JavaValue> args) override;
  bool CallBooleanMethod(JavaObject target, std::string_view method,
                         std::span<const JavaValue> args) override;
  void CallVoidMethod(JavaObject target, std::string_view method, std::span<const JavaValue> args) override;

 private:
  int64_t NewHandle() { return ++lastHandle_; }

  int64_t lastHandle_ = 0;
  // What each live effect object would feel like, keyed by handle; gone when it is released.
  std::unordered_map<int64_t, std::string> effects_;
};

}  // namespace Vorn::Toolkit
