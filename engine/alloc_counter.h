#pragma once
// Counts the program's heap allocations, for benchmarks and the launcher's benchmark modes.
//
//   AllocationCount() — how many times operator new (any form) has run since start-up
//
// alloc_counter.cpp replaces the global operator new and delete of any program that links it:
// a program reads the count before and after its loop and reports the difference.

#include <cstdint>

namespace Engine {

int64_t AllocationCount();

}  // namespace Engine
