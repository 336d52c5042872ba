/*
 * Fills the numbered holes with fmt's run-time parser and turns its format_error into an empty
 * result, so callers test a value instead of catching.
 */
#include "toolkit/localization/composite_format.h"

namespace Vorn::Toolkit::Localization {

std::optional<std::string> VTryCompositeFormat(std::string_view format, fmt::format_args values) {
  try {
    return fmt::vformat(fmt::string_view(format.data(), format.size()), values);
  } catch (const fmt::format_error&) {
    return std::nullopt;
  }
}

}  // namespace Vorn::Toolkit::Localization
