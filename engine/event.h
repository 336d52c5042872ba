#pragma once
// Event lists: synchronous notifications in subscription order.
//
//   Event<Args...>::Add(fn, owner)  — subscribe; returns an id for Remove. When an owner is
//                                     given, the listener is skipped once the owner is destroyed.
//   Event<Args...>::Invoke(args...) — call every listener present when the call began
//   PersistentCalls()               — the listeners written in data (engine/method.h); they
//                                     run before the ones code added
//
// Invoke is re-entrant and safe when listeners add or remove listeners while it runs: removed
// listeners are skipped at once, added ones wait for the next Invoke. Listeners live in stable
// storage, so a running listener is never moved under its own feet.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/method.h"
#include "engine/object.h"

namespace Engine {

using ListenerId = uint64_t;

template <class... Args>
class Event {
 public:
  using Function = std::function<void(Args...)>;

  ListenerId Add(Function fn, const Object* owner = nullptr) {
    auto listener = std::make_unique<Listener>();
    listener->id = ++lastId_;
    listener->fn = std::move(fn);
    if (owner) {
      listener->owner = Ref<const Object>(owner);
      listener->hasOwner = true;
    }
    listeners_.push_back(std::move(listener));
    return lastId_;
  }

  // Adds fn, calling the member of target; target is also the owner.
  template <class T>
  ListenerId Add(T* target, void (T::*method)(Args...)) {
    return Add([target, method](Args... args) { (target->*method)(args...); }, target);
  }

  void Remove(ListenerId id) {
    for (auto& l : listeners_) {
      if (l->id == id && !l->removed) {
        l->removed = true;
        ++removedCount_;
      }
    }
    Compact();
  }

  void RemoveAllOf(const Object* owner) {
    for (auto& l : listeners_) {
      if (!l->removed && l->hasOwner && l->owner.Get() == owner) {
        l->removed = true;
        ++removedCount_;
      }
    }
    Compact();
  }

  void RemoveAll() {
    for (auto& l : listeners_) {
      if (!l->removed) {
        l->removed = true;
        ++removedCount_;
      }
    }
    Compact();
  }

  void Invoke(Args... args) {
    // The depth must come back down even when a listener throws, or removed listeners would
    // never be cleared again.
    struct Depth {
      Event& e;
      explicit Depth(Event& ev) : e(ev) { ++e.depth_; }
      ~Depth() {
        --e.depth_;
        e.Compact();
      }
    } depth(*this);
    // Data-declared calls are indexed, not iterated: a call may replace the list it sits in.
    for (std::size_t i = 0; i < persistent_.size(); ++i) {
      if constexpr (sizeof...(Args) == 1) {
        if (persistent_[i].passEventValue) {
          const MethodArg value = MakeMethodArg(args...);
          InvokePersistentCall(persistent_[i], &value);
          continue;
        }
      }
      InvokePersistentCall(persistent_[i], nullptr);
    }
    const std::size_t count = listeners_.size();
    for (std::size_t i = 0; i < count; ++i) {
      Listener* l = listeners_[i].get();
      if (l->removed) continue;
      if (l->hasOwner && !l->owner) continue;
      l->fn(args...);
    }
  }

  // The code-added listeners.
  std::size_t Count() const { return listeners_.size() - removedCount_; }
  bool Empty() const { return Count() == 0; }

  const std::vector<PersistentCall>& PersistentCalls() const { return persistent_; }
  void SetPersistentCalls(std::vector<PersistentCall> calls) { persistent_ = std::move(calls); }

 private:
  // Listeners come and go with what they listen to (a level's crowd subscribes once per
  // character at every warm-up): their memory is recycled as objects' is.
  struct Listener {
    ListenerId id = 0;
    Function fn;
    Ref<const Object> owner;
    bool hasOwner = false;
    bool removed = false;
    static void* operator new(std::size_t size) { return detail::RecycledAllocate(size); }
    static void operator delete(void* memory, std::size_t size) noexcept {
      detail::RecycledFree(memory, size);
    }
  };

  void Compact() {
    if (depth_ > 0 || removedCount_ == 0) return;
    std::erase_if(listeners_, [](const std::unique_ptr<Listener>& l) { return l->removed; });
    removedCount_ = 0;
  }

  std::vector<std::unique_ptr<Listener>, RecycledAllocator<std::unique_ptr<Listener>>> listeners_;
  std::vector<PersistentCall> persistent_;
  ListenerId lastId_ = 0;
  std::size_t removedCount_ = 0;
  int depth_ = 0;
};

}  // namespace Engine
