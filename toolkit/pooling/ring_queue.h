#pragma once
// A first-in first-out queue on one reusable block of memory.
//
//   RingQueue<E> — PushBack, Front, PopFront, indexed reads from the front, Erase at an index.
//
// Parked pool objects go through it on every take-out and release, so once its capacity has
// grown to the pool's size it never touches the heap again (std::deque would, block by block).
// E must be cheap to copy and default-constructible.

#include <cstddef>
#include <utility>
#include <vector>

namespace Vorn::Toolkit {

template <class E>
class RingQueue {
 public:
  bool Empty() const { return size_ == 0; }
  std::size_t Size() const { return size_; }
  std::size_t Capacity() const { return slots_.size(); }

  // i = 0 is the front, the element PopFront takes next.
  E& operator[](std::size_t i) { return slots_[Wrap(head_ + i)]; }
  const E& operator[](std::size_t i) const { return slots_[Wrap(head_ + i)]; }
  E& Front() { return (*this)[0]; }

  void PushBack(E value) {
    if (size_ == slots_.size()) Grow();
    slots_[Wrap(head_ + size_)] = std::move(value);
    ++size_;
  }

  void PopFront() {
    if (size_ == 0) return;
    slots_[head_] = E();
    head_ = Wrap(head_ + 1);
    --size_;
  }

  // Keeps the order of the others; linear, for the rare removal from the middle.
  void Erase(std::size_t i) {
    if (i >= size_) return;
    for (std::size_t k = i; k + 1 < size_; ++k) (*this)[k] = std::move((*this)[k + 1]);
    (*this)[size_ - 1] = E();
    --size_;
  }

  void Clear() {
    for (std::size_t k = 0; k < size_; ++k) (*this)[k] = E();
    head_ = 0;
    size_ = 0;
  }

 private:
  std::size_t Wrap(std::size_t i) const { return i >= slots_.size() ? i - slots_.size() : i; }

  void Grow() {
    std::vector<E> bigger(slots_.empty() ? 8 : slots_.size() * 2);
    for (std::size_t k = 0; k < size_; ++k) bigger[k] = std::move((*this)[k]);
    slots_ = std::move(bigger);
    head_ = 0;
  }

  std::vector<E> slots_;
  std::size_t head_ = 0;
  std::size_t size_ = 0;
};

}  // namespace Vorn::Toolkit
