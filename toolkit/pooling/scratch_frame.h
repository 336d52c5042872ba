#pragma once
// Per-scene scratch memory for walks over object trees that call out to game code.
//
//   ScratchFrame<E> — a stretch of one shared vector per element type, kept in the scene's
//                     Statics; the stretch is given back when the frame goes out of scope.
//
// The pool's walks (listeners of a pooled object, pooled objects under a parent, a spawner's
// children) must snapshot what they visit, because the code they call re-parents, spawns and
// releases objects meanwhile. A vector per walk would allocate on every take-out; a member
// buffer would be trampled when the same walk runs again from inside a callback. Frames stack
// instead: a nested walk appends after the outer one and truncates back to where it began.
// The vector may move while a nested frame grows it, so walk a frame by index, never by
// reference or iterator. E must be default-constructible.

#include <cstddef>
#include <vector>

#include "engine/scene.h"

namespace Vorn::Toolkit {

template <class E>
class ScratchFrame {
 public:
  explicit ScratchFrame(Engine::Scene& scene)
      : items_(scene.Statics<Storage>().items), begin_(items_.size()) {}
  ~ScratchFrame() { items_.resize(begin_); }
  ScratchFrame(const ScratchFrame&) = delete;
  ScratchFrame& operator=(const ScratchFrame&) = delete;

  void Push(const E& value) { items_.push_back(value); }
  // Only this frame's elements; valid while no nested frame is open.
  std::size_t Size() const { return items_.size() - begin_; }
  E& operator[](std::size_t i) { return items_[begin_ + i]; }

 private:
  struct Storage {
    std::vector<E> items;
  };

  std::vector<E>& items_;
  std::size_t begin_;
};

}  // namespace Vorn::Toolkit
