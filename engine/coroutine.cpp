/*
 * Resumes suspended sequences once their waits are over. An awaiter records its wait in the
 * promise, and Tick hands entries to Advance, which follows the child links to the innermost
 * sequence, tests its wait and resumes the parents of those that end. A resumed sequence may call
 * Start or Stop, so the running entry is worked on as a copy, finished entries are only marked
 * with id 0, and Compact erases them once depth_ is back at 0.
 */
#include "engine/coroutine.h"

#include <algorithm>
#include <exception>

#include "engine/component.h"
#include "engine/coroutine_scheduler.h"
#include "engine/log.h"
#include "engine/time.h"

namespace Engine {

// Returning from here takes the sequence to its final suspend, so it counts as done and a parent
// awaiting it carries on.
void Coroutine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Timed sequence stopped by an exception: ") + e.what());
  } catch (...) {
    Log::Error("Timed sequence stopped by an exception");
  }
}

namespace detail {
void SuspendFor(Coroutine::promise_type& p, WaitKind kind, double until) {
  p.wait = kind;
  p.until = until;
  const Clock* clock = Clock::Current();
  p.suspendedFrame = clock ? clock->frameCount : 0;
}
}  // namespace detail

void WaitForSeconds::await_suspend(Coroutine::Handle h) const {
  const Clock* clock = Clock::Current();
  // An absolute deadline: 0.5 seconds asked at time 2.0 is stored as 2.5.
  detail::SuspendFor(h.promise(), WaitKind::Seconds, (clock ? clock->time : 0) + seconds);
}

void WaitForSecondsRealtime::await_suspend(Coroutine::Handle h) const {
  const Clock* clock = Clock::Current();
  detail::SuspendFor(h.promise(), WaitKind::RealSeconds, (clock ? clock->unscaledTime : 0) + seconds);
}

// The child runs to its first wait inside the parent's co_await. If it is still waiting, the
// parent's promise takes ownership, so destroying the parent frees the whole chain.
bool Coroutine::await_suspend(Handle parent) {
  Handle child = Release();
  child.resume();
  if (child.done()) {
    child.destroy();
    return false;  // carry on in the parent at once
  }
  parent.promise().child = child;
  detail::SuspendFor(parent.promise(), WaitKind::Child, 0);
  return true;
}

CoroutineScheduler::~CoroutineScheduler() {
  StopAll();
}

CoroutineId CoroutineScheduler::Start(Component& owner, Coroutine sequence, const Clock& clock) {
  if (!sequence.Valid()) return 0;
  Entry local;
  local.id = ++lastId_;
  local.owner = &owner;
  local.ownerRaw = &owner;
  ++owner.coroutineCount_;
  entries_.push_back(local);
  const std::size_t index = entries_.size() - 1;
  // The stored entry has no handle while the first step runs, so a Stop from inside it cannot
  // destroy the running coroutine.
  local.handle = sequence.Release();
  // Run to the first wait now, as the caller expects its first steps to have happened. The
  // sequence may start others meanwhile, so work on a copy of the entry.
  ++depth_;
  const bool finished = Advance(local, Phase::AfterUpdate, clock, true);
  --depth_;
  Entry& stored = entries_[index];
  if (stored.id != local.id) {  // stopped from inside its first step
    if (local.handle) local.handle.destroy();
    Compact();
    return 0;
  }
  stored.handle = local.handle;
  if (finished) {
    Finish(stored);
    Compact();
    return 0;
  }
  return local.id;
}

bool CoroutineScheduler::Advance(Entry& e, Phase phase, const Clock& clock, bool fresh) {
  if (!e.handle) return true;
  if (fresh) {
    e.handle.resume();
  } else {
    // Find the innermost running sequence.
    Coroutine::Handle h = e.handle;
    while (h.promise().wait == WaitKind::Child && h.promise().child) h = h.promise().child;
    auto& p = h.promise();
    // Keeps a wait from ending in the frame it began: WaitForSeconds{0} begun in frame 10 resumes
    // in frame 11 at the earliest.
    const bool laterFrame = clock.frameCount > p.suspendedFrame;
    bool ready = false;
    switch (p.wait) {
      case WaitKind::None:
      case WaitKind::NextFrame:
        ready = laterFrame && phase == Phase::AfterUpdate;
        break;
      case WaitKind::Seconds:
        ready = laterFrame && phase == Phase::AfterUpdate && clock.time >= p.until;
        break;
      case WaitKind::RealSeconds:
        ready = laterFrame && phase == Phase::AfterUpdate && clock.unscaledTime >= p.until;
        break;
      case WaitKind::EndOfFrame:
        // No later frame is needed, so a wait begun during AfterUpdate ends in the same frame.
        ready = phase == Phase::EndOfFrame;
        break;
      case WaitKind::Until:
        ready = laterFrame && phase == Phase::AfterUpdate && p.condition && p.condition();
        break;
      case WaitKind::Child:
        ready = false;
        break;
    }
    if (!ready) return false;
    // Cleared before resuming, because the resumed code may record its next wait in these same
    // fields.
    p.wait = WaitKind::None;
    p.condition = nullptr;
    h.resume();
  }
  // Unwind finished children into their parents; a parent resumes in the same frame.
  for (;;) {
    if (!e.handle) return true;
    Coroutine::Handle parent;
    Coroutine::Handle h = e.handle;
    while (h.promise().wait == WaitKind::Child && h.promise().child) {
      parent = h;
      h = h.promise().child;
    }
    if (!h.done()) return false;
    if (!parent) return true;
    // The link is cut before the child is destroyed, or the parent's promise would destroy it a
    // second time.
    parent.promise().child = {};
    parent.promise().wait = WaitKind::None;
    h.destroy();
    parent.resume();
  }
}

void CoroutineScheduler::Finish(Entry& e) {
  if (e.handle) {
    e.handle.destroy();
    e.handle = {};
  }
  // The owner reference is tested first because ownerRaw may point to a destroyed component.
  if (e.id != 0 && e.owner) --e.ownerRaw->coroutineCount_;
  e.id = 0;
  dirty_ = true;
}

void CoroutineScheduler::Tick(Phase phase, const Clock& clock) {
  ++depth_;
  // The count is taken once, so sequences started during this pass are first advanced by a later
  // Tick.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (entries_[i].id == 0) continue;
    if (!entries_[i].owner) {
      Finish(entries_[i]);
      continue;
    }
    // Advance may start new sequences (push_back): never hold a reference across it.
    Entry copy = entries_[i];
    entries_[i].handle = {};
    const bool finished = Advance(copy, phase, clock, false);
    if (entries_[i].id == 0) {
      // Stopped from inside its own step: the handle is ours to free.
      if (copy.handle) copy.handle.destroy();
      continue;
    }
    entries_[i].handle = copy.handle;
    if (finished) Finish(entries_[i]);
  }
  --depth_;
  Compact();
}

void CoroutineScheduler::Stop(CoroutineId id) {
  if (id == 0) return;
  for (auto& e : entries_)
    if (e.id == id) Finish(e);
  Compact();
}

void CoroutineScheduler::StopAllOf(const Component& owner) {
  // The count kept by Start and Finish spares a scan of the entries for owners with no sequences.
  if (owner.coroutineCount_ == 0) return;
  for (auto& e : entries_)
    if (e.id != 0 && e.ownerRaw == &owner) Finish(e);
  Compact();
}

void CoroutineScheduler::StopAll() {
  for (auto& e : entries_)
    if (e.id != 0) Finish(e);
  Compact();
}

int CoroutineScheduler::Running() const {
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.id != 0; }));
}

void CoroutineScheduler::Compact() {
  // Erasing moves entries, which would break the indices that Start and Tick hold across a resume.
  if (depth_ > 0 || !dirty_) return;
  std::erase_if(entries_, [](const Entry& e) { return e.id == 0; });
  dirty_ = false;
}

}  // namespace Engine
