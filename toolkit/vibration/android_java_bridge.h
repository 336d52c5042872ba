#pragma once
// The slice of the Android Java bridge that haptics needs, as an interface with swappable
// backends (the device's vibrator cannot run on a desktop or in CI).
//
//   JavaClass / JavaObject — opaque handles; id 0 is Java's null
//   JavaValue              — one call argument: int, long, String, long[], int[] or an object
//   AndroidJavaBridge      — open / release a class, read a static int or object field, call a
//                            static factory or a static int method, call an instance method
//                            returning an object, a boolean or nothing
//
// Backends: DesktopJavaBridge (logs what a phone would do), RecordingJavaBridge (tests).
//
// Contract every backend keeps: a call on a null class or object does nothing and answers 0,
// false or null, so a device whose start-up found no vibrator service never crashes the game.
// Array and string arguments are views, valid only for the duration of the call.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

namespace Vorn::Toolkit {

struct JavaClass {
  int64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(JavaClass, JavaClass) = default;
};

struct JavaObject {
  int64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(JavaObject, JavaObject) = default;
};

using JavaValue = std::variant<int32_t, int64_t, std::string_view, std::span<const int64_t>,
                               std::span<const int32_t>, JavaObject>;

class AndroidJavaBridge {
 public:
  virtual ~AndroidJavaBridge() = default;

  // className in Java's binary form: "android.os.Build$VERSION". Null when it does not exist.
  virtual JavaClass OpenClass(std::string_view className) = 0;
  virtual void DeleteClassRef(JavaClass javaClass) = 0;
  virtual void DeleteObjectRef(JavaObject object) = 0;

  virtual int32_t GetStaticIntField(JavaClass javaClass, std::string_view field) = 0;
  virtual JavaObject GetStaticObjectField(JavaClass javaClass, std::string_view field) = 0;

  virtual JavaObject CallStaticObjectMethod(JavaClass javaClass, std::string_view method,
                                            std::span<const JavaValue> args) = 0;
  // Empty when the call failed: a null class, no such method, or a Java exception (which the
  // bridge clears), e.g. Settings$System.getInt on a setting the device does not have.
  virtual std::optional<int32_t> CallStaticIntMethod(JavaClass javaClass, std::string_view method,
                                                     std::span<const JavaValue> args) = 0;
  virtual JavaObject CallObjectMethod(JavaObject target, std::string_view method,
                                      std::span<const JavaValue> args) = 0;
  virtual bool CallBooleanMethod(JavaObject target, std::string_view method,
                                 std::span<const JavaValue> args) = 0;
  virtual void CallVoidMethod(JavaObject target, std::string_view method,
                              std::span<const JavaValue> args) = 0;
};

}  // namespace Vorn::Toolkit
