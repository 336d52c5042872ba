// Composite formats ("Level {0}", "{1} of {0}") as translators write them: any text fills or
// is refused, never crashes.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "toolkit/localization/composite_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view format = Fuzz::Text(data, size);
  (void)Vorn::Toolkit::Localization::TryCompositeFormat(format, 4711);
  (void)Vorn::Toolkit::Localization::TryCompositeFormat(format, int64_t{-9223372036854775807}, 2.5f,
                                                        std::string("x"));
  return 0;
}
