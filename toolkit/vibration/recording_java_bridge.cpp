/*
 * Simulates Java calls with a ledger: each bridge call first appends its text line to calls_, then
 * checks that its handle is live and answers from what the test put in answers. Handles come from
 * one counter shared by classes and objects, and stay in liveClasses_ or liveObjects_ until a
 * Delete call erases them. The label helpers read those same maps, so the logged text depends on
 * what is live at that moment.
 */
#include "toolkit/vibration/recording_java_bridge.h"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace Vorn::Toolkit {

// Compares whole lines, so a call with arguments has to be spelled out in full: "vibrator.vibrate"
// alone matches nothing.
int RecordingJavaBridge::Count(std::string_view call) const {
  return static_cast<int>(std::count(calls_.begin(), calls_.end(), call));
}

JavaClass RecordingJavaBridge::OpenClass(std::string_view className) {
  calls_.push_back(fmt::format("OpenClass {}", className));
  // The attempt is already in the log at this point, but a missing class takes no handle number.
  if (answers.missingClasses.contains(className)) return {};
  // The counter is raised before use, so the first handle is 1. Numbers are not reused after a
  // release, which is what lets an old handle be told from a newer one.
  const JavaClass opened{++lastHandle_};
  liveClasses_[opened.id] = std::string(className);
  return opened;
}

void RecordingJavaBridge::DeleteClassRef(JavaClass javaClass) {
  // The label has to be read before the erase below; the other way round, a correct release would
  // be logged as "<stale>".
  calls_.push_back(fmt::format("DeleteClassRef {}", ClassLabel(javaClass)));
  liveClasses_.erase(javaClass.id);
}

void RecordingJavaBridge::DeleteObjectRef(JavaObject object) {
  calls_.push_back(fmt::format("DeleteObjectRef {}", ObjectLabel(object)));
  liveObjects_.erase(object.id);
}

int32_t RecordingJavaBridge::GetStaticIntField(JavaClass javaClass, std::string_view field) {
  calls_.push_back(fmt::format("GetStaticIntField {}.{}", ClassLabel(javaClass), field));
  // A stale or null class gets the same 0 as an unknown field; the logged label tells the two
  // apart.
  if (!liveClasses_.contains(javaClass.id)) return 0;
  if (field == "SDK_INT") return answers.sdkInt;
  if (field == "DEFAULT_AMPLITUDE") return answers.defaultAmplitude;
  return 0;
}

JavaObject RecordingJavaBridge::GetStaticObjectField(JavaClass javaClass, std::string_view field) {
  calls_.push_back(fmt::format("GetStaticObjectField {}.{}", ClassLabel(javaClass), field));
  if (!liveClasses_.contains(javaClass.id)) return {};
  // The field name is not checked: on a live class, whatever is asked for yields a fresh object
  // labelled with that name.
  return NewObject(std::string(field));
}

JavaObject RecordingJavaBridge::CallStaticObjectMethod(JavaClass javaClass, std::string_view method,
                                                       std::span<const JavaValue> args) {
  calls_.push_back(
      fmt::format("CallStaticObjectMethod {}.{}({})", ClassLabel(javaClass), method, ArgsText(args)));
  if (!liveClasses_.contains(javaClass.id)) return {};
  return NewObject(std::string(method));
}

JavaObject RecordingJavaBridge::CallObjectMethod(JavaObject target, std::string_view method,
                                                 std::span<const JavaValue> args) {
  calls_.push_back(fmt::format("CallObjectMethod {}.{}({})", ObjectLabel(target), method, ArgsText(args)));
  if (!liveObjects_.contains(target.id)) return {};
  // getSystemService("vibrator") has one argument and it is a string, so the result is labelled
  // "vibrator". With two arguments, or a single number, the method's name is used.
  const auto* name = args.size() == 1 ? std::get_if<std::string_view>(&args[0]) : nullptr;
  return NewObject(std::string(name ? *name : method));
}

std::optional<int32_t> RecordingJavaBridge::CallStaticIntMethod(JavaClass javaClass, std::string_view method,
                                                                std::span<const JavaValue> args) {
  calls_.push_back(
      fmt::format("CallStaticIntMethod {}.{}({})", ClassLabel(javaClass), method, ArgsText(args)));
  if (!liveClasses_.contains(javaClass.id)) return std::nullopt;
  // The first string argument that is a key in settings decides the answer. Other kinds of
  // argument, such as a resolver object, and strings without an entry are passed over; with no
  // match the call fails with nullopt, which stays distinct from a setting of 0.
  for (const JavaValue& arg : args) {
    const auto* name = std::get_if<std::string_view>(&arg);
    if (!name) continue;
    const auto found = answers.settings.find(*name);
    if (found != answers.settings.end()) return found->second;
  }
  return std::nullopt;
}

bool RecordingJavaBridge::CallBooleanMethod(JavaObject target, std::string_view method,
                                            std::span<const JavaValue> args) {
  calls_.push_back(fmt::format("CallBooleanMethod {}.{}({})", ObjectLabel(target), method, ArgsText(args)));
  if (!liveObjects_.contains(target.id)) return false;
  if (method == "hasVibrator") return answers.hasVibrator;
  if (method == "hasAmplitudeControl") return answers.hasAmplitudeControl;
  return false;
}

void RecordingJavaBridge::CallVoidMethod(JavaObject target, std::string_view method,
                                         std::span<const JavaValue> args) {
  // There is nothing to answer, so a stale target shows up in the log line alone.
  calls_.push_back(fmt::format("CallVoidMethod {}.{}({})", ObjectLabel(target), method, ArgsText(args)));
}

std::string RecordingJavaBridge::ClassLabel(JavaClass javaClass) const {
  if (!javaClass) return "null";
  const auto found = liveClasses_.find(javaClass.id);
  // Null and released handles print differently, so a test can tell "was not obtained" from "used
  // after release".
  return found != liveClasses_.end() ? found->second : "<stale>";
}

std::string RecordingJavaBridge::ObjectLabel(JavaObject object) const {
  if (!object) return "null";
  const auto found = liveObjects_.find(object.id);
  return found != liveObjects_.end() ? found->second : "<stale>";
}

std::string RecordingJavaBridge::ArgsText(std::span<const JavaValue> args) const {
  std::vector<std::string> parts;
  parts.reserve(args.size());
  for (const JavaValue& arg : args) {
    parts.push_back(std::visit(
        [this](const auto& v) -> std::string {
          using T = std::decay_t<decltype(v)>;
          // The Java type is chosen at compile time from the variant's alternative, so an int 25
          // prints as 25 and a long 25 as 25L, which keeps overloads apart in the expected lines.
          if constexpr (std::is_same_v<T, int32_t>) {
            return fmt::format("{}", v);
          } else if constexpr (std::is_same_v<T, int64_t>) {
            return fmt::format("{}L", v);
          } else if constexpr (std::is_same_v<T, std::string_view>) {
            return fmt::format("\"{}\"", v);
          } else if constexpr (std::is_same_v<T, std::span<const int64_t>>) {
            // Doubled braces are fmt's escape for literal ones: the outer pairs print { and }, the
            // inner {} takes the joined values.
            return fmt::format("long[]{{{}}}", fmt::join(v, ", "));
          } else if constexpr (std::is_same_v<T, std::span<const int32_t>>) {
            return fmt::format("int[]{{{}}}", fmt::join(v, ", "));
          } else {
            // A new JavaValue alternative without a branch of its own stops the build here.
            static_assert(std::is_same_v<T, JavaObject>);
            return ObjectLabel(v);
          }
        },
        arg));
  }
  return fmt::format("{}", fmt::join(parts, ", "));
}

JavaObject RecordingJavaBridge::NewObject(std::string label) {
  // Counted under the plain label, before the suffix is added: the second "createOneShot" becomes
  // "createOneShot#2", the third "#3". Neither releasing an object nor ClearCalls resets the
  // count.
  const int uses = ++labelUses_[label];
  if (uses > 1) label += fmt::format("#{}", uses);
  const JavaObject made{++lastHandle_};
  liveObjects_[made.id] = std::move(label);
  return made;
}

}  // namespace Vorn::Toolkit
