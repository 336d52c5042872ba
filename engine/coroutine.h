#pragma once
// Timed sequences as C++20 coroutines.
//
//   Coroutine                 — return type of a sequence: Coroutine Blink() { co_await ...; }
//   NextFrame{}               — resume on the next frame
//   WaitForSeconds{s}         — resume once s seconds of game time have passed (stands still at
//                               time scale 0)
//   WaitForSecondsRealtime{s} — the same in real time
//   WaitForEndOfFrame{}       — resume after rendering, before destructions
//   WaitUntil{predicate}      — resume on the first frame the predicate holds
//   co_await OtherSequence()  — run a nested sequence to its end
//
// Start one with Component::StartCoroutine: it runs at once up to its first wait, then the
// scene resumes it after the per-frame hooks (end-of-frame waits after rendering). A sequence
// stops when its owner component is destroyed or its object is deactivated, and with
// StopCoroutine / StopAllCoroutines.

#include <cstdint>
#include <functional>
#include <utility>

#include "engine/coroutine_std.h"

namespace Engine {

enum class WaitKind : uint8_t { None, NextFrame, Seconds, RealSeconds, EndOfFrame, Until, Child };

class Coroutine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0;
    int64_t suspendedFrame = 0;
    std::function<bool()> condition;
    Handle child;

    Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    ~promise_type() {
      if (child) child.destroy();
    }
  };

  Coroutine() = default;
  explicit Coroutine(Handle h) : handle_(h) {}
  Coroutine(Coroutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Coroutine& operator=(Coroutine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Coroutine(const Coroutine&) = delete;
  Coroutine& operator=(const Coroutine&) = delete;
  ~Coroutine() {
    if (handle_) handle_.destroy();
  }

  Handle Release() { return std::exchange(handle_, {}); }
  bool Valid() const { return static_cast<bool>(handle_); }

  // Awaiting a sequence runs it as a child of the awaiting one.
  bool await_ready() const noexcept { return !handle_; }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

namespace detail {
void SuspendFor(Coroutine::promise_type& p, WaitKind kind, double until);
}

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const { detail::SuspendFor(h.promise(), WaitKind::NextFrame, 0); }
  void await_resume() const noexcept {}
};

struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const { detail::SuspendFor(h.promise(), WaitKind::EndOfFrame, 0); }
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const {
    h.promise().condition = predicate;
    detail::SuspendFor(h.promise(), WaitKind::Until, 0);
  }
  void await_resume() const noexcept {}
};

using CoroutineId = uint64_t;

}  // namespace Engine
