/*
 * Supplies the names a compiler looks up in std when it builds a coroutine. It finds the promise
 * type through coroutine_traits and hands an awaitable's await_suspend a handle when await_ready
 * returns false. In the fallback, a handle is just the frame's address: copies share one frame and
 * none owns it, so some holder has to call destroy exactly once.
 */
#pragma once
// The standard <coroutine>, or where the standard library predates it (libc++ 13, the web
// build's), the same names over the compiler's own coroutine built-ins. Only what the engine
// uses is here: the traits, the handles and the two trivial awaitables.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <cstddef>
#include <functional>

namespace std {

template <class R, class... Args>
struct coroutine_traits {
  using promise_type = typename R::promise_type;
};

template <class Promise = void>
struct coroutine_handle;

template <>
struct coroutine_handle<void> {
  constexpr coroutine_handle() noexcept = default;
  constexpr coroutine_handle(std::nullptr_t) noexcept {}
  static coroutine_handle from_address(void* address) noexcept {
    coroutine_handle h;
    h.frame_ = address;
    return h;
  }
  constexpr void* address() const noexcept { return frame_; }
  constexpr explicit operator bool() const noexcept { return frame_ != nullptr; }
  // Needs a non-null, suspended frame; true once it is suspended at its final suspend point.
  bool done() const { return __builtin_coro_done(frame_); }
  void operator()() const { resume(); }
  void resume() const { __builtin_coro_resume(frame_); }
  // Frees the frame, so every copy of this handle dangles afterwards, though its bool test still
  // gives true.
  void destroy() const { __builtin_coro_destroy(frame_); }

 protected:
  void* frame_ = nullptr;
};

// Adds no data to the base, so it converts to coroutine_handle<> by slicing without losing the
// address.
template <class Promise>
struct coroutine_handle : coroutine_handle<void> {
  constexpr coroutine_handle() noexcept = default;
  constexpr coroutine_handle(std::nullptr_t) noexcept {}
  static coroutine_handle from_address(void* address) noexcept {
    coroutine_handle h;
    h.frame_ = address;
    return h;
  }
  static coroutine_handle from_promise(Promise& promise) noexcept {
    coroutine_handle h;
    // The flag true steps back from promise to frame, false in promise() goes forward; both must
    // pass the same alignment, which affects the distance.
    h.frame_ = __builtin_coro_promise(&promise, alignof(Promise), true);
    return h;
  }
  Promise& promise() const {
    return *static_cast<Promise*>(__builtin_coro_promise(frame_, alignof(Promise), false));
  }
};

inline bool operator==(coroutine_handle<> a, coroutine_handle<> b) noexcept {
  return a.address() == b.address();
}
inline bool operator!=(coroutine_handle<> a, coroutine_handle<> b) noexcept {
  return !(a == b);
}

struct suspend_always {
  constexpr bool await_ready() const noexcept { return false; }
  constexpr void await_suspend(coroutine_handle<>) const noexcept {}
  constexpr void await_resume() const noexcept {}
};

struct suspend_never {
  constexpr bool await_ready() const noexcept { return true; }
  constexpr void await_suspend(coroutine_handle<>) const noexcept {}
  constexpr void await_resume() const noexcept {}
};

template <class Promise>
struct hash<coroutine_handle<Promise> > {
  // Hashes the address that == compares, so equal handles hash alike.
  size_t operator()(const coroutine_handle<Promise>& h) const noexcept { return hash<void*>()(h.address()); }
};

}  // namespace std
#endif
