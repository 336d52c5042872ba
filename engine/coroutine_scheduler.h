#pragma once
// Runs the timed sequences of one scene; owned by the Scene.

#include <vector>

#include "engine/coroutine.h"
#include "engine/object.h"

namespace Engine {

class Component;
struct Clock;

class CoroutineScheduler {
 public:
  enum class Phase { AfterUpdate, EndOfFrame };

  CoroutineScheduler() = default;
  ~CoroutineScheduler();
  CoroutineScheduler(const CoroutineScheduler&) = delete;
  CoroutineScheduler& operator=(const CoroutineScheduler&) = delete;

  // Runs the sequence up to its first wait; returns 0 when it finished at once.
  CoroutineId Start(Component& owner, Coroutine sequence, const Clock& clock);
  void Stop(CoroutineId id);
  void StopAllOf(const Component& owner);
  void StopAll();
  void Tick(Phase phase, const Clock& clock);
  int Running() const;

 private:
  struct Entry {
    CoroutineId id = 0;
    Ref<Component> owner;
    Component* ownerRaw = nullptr;
    Coroutine::Handle handle;
  };
  // Resumes the innermost waiting sequence of an entry if its wait is over; true when the
  // entry has finished.
  bool Advance(Entry& e, Phase phase, const Clock& clock, bool fresh);
  void Finish(Entry& e);
  void Compact();

  std::vector<Entry> entries_;
  CoroutineId lastId_ = 0;
  int depth_ = 0;
  bool dirty_ = false;
};

}  // namespace Engine
