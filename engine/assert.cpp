#include "engine/assert.h"

#include <cstdio>
#include <cstdlib>

namespace Engine {

// Straight to standard error, not through the log: its sinks may be what broke, and a test's
// log capture would swallow the one line that says why the process ended.
void AssertFailed(const char* condition, const char* why, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, condition, why);
  std::fflush(stderr);
  std::abort();
}

}  // namespace Engine
