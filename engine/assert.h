#pragma once
// Checks of our own invariants: a slot that must hold its record, an index that must be in
// range. They catch the programmer's mistakes only; designer data that is wrong is logged and
// replaced by a default, never asserted.
//
//   TC_ASSERT(cond, why) — when cond is false, prints the condition, why, file and line to
//                          standard error and aborts
//
// On in development builds (TILTCRUSH_ASSERTS, which follows TILTCRUSH_DEVELOPMENT), off in the
// player's build: there the condition still compiles but is not evaluated, so it must have no
// effect the code relies on. Code after an assert keeps its safe way out when that costs nothing,
// so a player's build skips what a development build stops at.

namespace Engine {
[[noreturn]] void AssertFailed(const char* condition, const char* why, const char* file, int line);
}  // namespace Engine

#if TILTCRUSH_ASSERTS
#define TC_ASSERT(cond, why) \
  (static_cast<bool>(cond) ? static_cast<void>(0) : ::Engine::AssertFailed(#cond, why, __FILE__, __LINE__))
#else
#define TC_ASSERT(cond, why) static_cast<void>(sizeof(static_cast<bool>(cond)))
#endif
