#pragma once
// A Java bridge for tests: writes down every call, in order, and answers what the test set.
//
//   Calls()  — one line per call, e.g.
//                OpenClass android.os.Build$VERSION
//                GetStaticIntField android.os.Build$VERSION.SDK_INT
//                CallStaticObjectMethod android.os.VibrationEffect.createOneShot(25L, 64)
//                CallVoidMethod vibrator.vibrate(createOneShot)
//   answers  — API level, DEFAULT_AMPLITUDE, hasVibrator, hasAmplitudeControl, missing classes,
//              system settings (a static int method answers the setting named by its String
//              argument, and fails for one that is not there)
//
// Classes read as their name. An object reads as the field it came from, as the single String
// argument of the call that made it ("vibrator" for getSystemService("vibrator")), or else as
// the method's name; a repeated name gets "#2", "#3", ... Arguments print in Java literal style
// (25L for a long, long[]{0, 25} for an array); a handle the bridge never gave out, or already
// released, prints as "<stale>" so a use after release shows in the expected lines.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "toolkit/vibration/android_java_bridge.h"

namespace Vorn::Toolkit {

class RecordingJavaBridge final : public AndroidJavaBridge {
 public:
  struct Answers {
    int32_t sdkInt = 26;
    int32_t defaultAmplitude = -1;
    bool hasVibrator = true;
    bool hasAmplitudeControl = true;
    std::set<std::string, std::less<>> missingClasses;  // OpenClass answers null for these
    std::map<std::string, int32_t, std::less<>> settings;
  };

  Answers answers;

  const std::vector<std::string>& Calls() const { return calls_; }
  int Count(std::string_view call) const;
  void ClearCalls() { calls_.clear(); }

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
  std::string ClassLabel(JavaClass javaClass) const;
  std::string ObjectLabel(JavaObject object) const;
  std::string ArgsText(std::span<const JavaValue> args) const;
  JavaObject NewObject(std::string label);

  std::vector<std::string> calls_;
  int64_t lastHandle_ = 0;
  std::map<int64_t, std::string> liveClasses_;
  std::map<int64_t, std::string> liveObjects_;
  std::map<std::string, int, std::less<>> labelUses_;
};

}  // namespace Vorn::Toolkit
