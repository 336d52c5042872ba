// The saved record's reader on any text: it must hand back a record or report, never crash,
// and a record it accepts must write and read back as the same record.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "app/saved_data.h"
#include "fuzz/fuzz_support.h"
#include "toolkit/saveddata/persitant_data_utils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const bool quiet = Fuzz::Quiet();
  (void)quiet;
  using Vorn::Toolkit::PersitantDataUtils;
  std::optional<SavedData> record;
  if (PersitantDataUtils::ParseRecord(Fuzz::Text(data, size), record) != Vorn::Toolkit::LoadOutcome::Loaded)
    return 0;
  const std::string written = Vorn::Toolkit::ToJson(*record).dump();
  std::optional<SavedData> again;
  if (PersitantDataUtils::ParseRecord(written, again) != Vorn::Toolkit::LoadOutcome::Loaded) std::abort();
  if (Vorn::Toolkit::ToJson(*again).dump() != written) std::abort();
  return 0;
}
