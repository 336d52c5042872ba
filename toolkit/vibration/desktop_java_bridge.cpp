/*
 * Imitates the Java side by handing out numbered handles and logging what a phone would be told to
 * play. A factory call turns its arguments into a sentence stored under the new effect's handle,
 * "vibrate" with that handle logs the sentence, and releasing the effect erases it. Legacy calls
 * carry their timing directly and are logged without an effect.
 */
#include "toolkit/vibration/desktop_java_bridge.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/log.h"
#include "toolkit/vibration/vibration_manager.h"

namespace Vorn::Toolkit {
namespace {

// Gives null both when the argument is absent and when it holds another type, so callers can tell
// Java overloads apart by probing. The type must match exactly: an int32_t is not found as
// int64_t.
template <class T>
const T* Arg(std::span<const JavaValue> args, std::size_t i) {
  return i < args.size() ? std::get_if<T>(&args[i]) : nullptr;
}

std::string AmplitudeText(int32_t amplitude) {
  return amplitude == DesktopJavaBridge::kDefaultAmplitude ? std::string("the device's default amplitude")
                                                           : fmt::format("amplitude {}", amplitude);
}

// The desktop stand-in only speaks; with the haptics log off it stays silent and allocates
// nothing, which is what the benchmarks measure.
bool Speaking() {
  return VibrationManager::LogEnabled();
}

void Say(std::string_view what) {
  if (Speaking()) Engine::Log::Info(fmt::format("Haptics (desktop): {}", what));
}

}  // namespace

// Any name opens. Handles count up from 1, so none is ever mistaken for the null id 0.
JavaClass DesktopJavaBridge::OpenClass(std::string_view) {
  return JavaClass{NewHandle()};
}

void DesktopJavaBridge::DeleteClassRef(JavaClass) {}

void DesktopJavaBridge::DeleteObjectRef(JavaObject object) {
  effects_.erase(object.id);
}

int32_t DesktopJavaBridge::GetStaticIntField(JavaClass javaClass, std::string_view field) {
  if (!javaClass) return 0;
  if (field == "SDK_INT") return kSdkInt;
  if (field == "DEFAULT_AMPLITUDE") return kDefaultAmplitude;
  return 0;
}

JavaObject DesktopJavaBridge::GetStaticObjectField(JavaClass javaClass, std::string_view) {
  return javaClass ? JavaObject{NewHandle()} : JavaObject{};
}

JavaObject DesktopJavaBridge::CallStaticObjectMethod(JavaClass javaClass, std::string_view method,
                                                     std::span<const JavaValue> args) {
  if (!javaClass) return {};
  // The handle is still non-null, so callers behave as they would with the log on, but no text is
  // stored for it.
  if (!Speaking()) return JavaObject{NewHandle()};
  std::string feel;
  if (method == "createOneShot") {
    const int64_t* ms = Arg<int64_t>(args, 0);
    const int32_t* amplitude = Arg<int32_t>(args, 1);
    if (!ms || !amplitude) return {};
    feel = fmt::format("one-shot {} ms at {}", *ms, AmplitudeText(*amplitude));
  } else if (method == "createWaveform") {
    const auto* timings = Arg<std::span<const int64_t>>(args, 0);
    if (!timings) return {};
    // Both createWaveform forms share one name, and the second argument decides: an int array
    // means amplitudes with repeat third, otherwise repeat itself is second.
    if (const auto* amplitudes = Arg<std::span<const int32_t>>(args, 1)) {
      const int32_t* repeat = Arg<int32_t>(args, 2);
      feel = fmt::format("waveform [{}] ms at amplitudes [{}], repeat {}", fmt::join(*timings, ", "),
                         fmt::join(*amplitudes, ", "), repeat ? *repeat : -1);
    } else {
      const int32_t* repeat = Arg<int32_t>(args, 1);
      feel = fmt::format("waveform [{}] ms, repeat {}", fmt::join(*timings, ", "), repeat ? *repeat : -1);
    }
  } else {
    return {};
  }
  const JavaObject effect{NewHandle()};
  // CreateOneShot(25, 64) stores "one-shot 25 ms at amplitude 64" here, and the "vibrate" that
  // follows logs it.
  effects_[effect.id] = std::move(feel);
  return effect;
}

std::optional<int32_t> DesktopJavaBridge::CallStaticIntMethod(JavaClass, std::string_view,
                                                              std::span<const JavaValue>) {
  return std::nullopt;
}

JavaObject DesktopJavaBridge::CallObjectMethod(JavaObject target, std::string_view,
                                               std::span<const JavaValue>) {
  return target ? JavaObject{NewHandle()} : JavaObject{};
}

bool DesktopJavaBridge::CallBooleanMethod(JavaObject, std::string_view, std::span<const JavaValue>) {
  return false;
}

void DesktopJavaBridge::CallVoidMethod(JavaObject target, std::string_view method,
                                       std::span<const JavaValue> args) {
  if (!target) return;
  if (method == "cancel") {
    Say("cancel");
    return;
  }
  if (method != "vibrate") return;
  // The first argument's type separates the three forms of "vibrate": a long is a single pulse, a
  // long array is a pattern, and an object is an effect.
  if (const int64_t* ms = Arg<int64_t>(args, 0)) {
    Say(fmt::format("legacy vibrate {} ms", *ms));
  } else if (const auto* pattern = Arg<std::span<const int64_t>>(args, 0)) {
    const int32_t* repeat = Arg<int32_t>(args, 1);
    Say(fmt::format("legacy pattern [{}] ms, repeat {}", fmt::join(*pattern, ", "), repeat ? *repeat : -1));
  } else if (const JavaObject* effect = Arg<JavaObject>(args, 0)) {
    const auto found = effects_.find(effect->id);
    // An effect created while the log was off has no entry, so it stays silent even if the log has
    // been turned on since.
    if (found != effects_.end()) Say(found->second);
  }
}

}  // namespace Vorn::Toolkit
