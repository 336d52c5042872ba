#pragma once
// Composite formats: texts with numbered holes, "Level {0}", "{1} of {0}", filled with values.
//
//   TryCompositeFormat(format, values...) — the filled text, or nothing when the format does not
//                                           fit the values (a hole without a value, a stray
//                                           brace, a spec the value's type rejects)
//
// "{{" and "}}" stand for literal braces. Values beyond the last hole are ignored.

#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace Vorn::Toolkit::Localization {

std::optional<std::string> VTryCompositeFormat(std::string_view format, fmt::format_args values);

template <class... Args>
std::optional<std::string> TryCompositeFormat(std::string_view format, const Args&... values) {
  return VTryCompositeFormat(format, fmt::make_format_args(values...));
}

}  // namespace Vorn::Toolkit::Localization
