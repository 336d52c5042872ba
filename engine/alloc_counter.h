#pragma once
// Counts the heap allocations of the benchmark program.
//
//   AllocationCount() — how many times operator new (any form) has run since start-up
//
// Linking alloc_counter.cpp replaces the global operator new and delete of the whole program,
// so a benchmark can read the count before and after its loop and report the difference.

#include <cstdint>

namespace BenchSupport {

int64_t AllocationCount();

}  // namespace BenchSupport

using BenchSupport::AllocationCount;
