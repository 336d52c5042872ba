#pragma once
// One state of a FiniteStateMachine.
//
//   StateBase<T> — enter / update / leave callbacks and an optional automatic transition to a
//                  next state after a maximum time in the state. T is the concrete state class,
//                  which derives from StateBase<T>.
//
// States are plain objects owned by whoever runs the machine; the machine only points at them.

#include <functional>

namespace Vorn::Toolkit::FSM {

template <class T>
class StateBase {
 public:
  // Run by the machine; each may be left empty.
  std::function<void()> startAction;
  std::function<void()> updateAction;
  std::function<void()> leaveAction;

  // Seconds of game time after which the machine moves on to NextState().
  float MaxDuration() const { return maxDuration; }
  // Target of the automatic transition; null means the state stays until told otherwise.
  StateBase<T>* NextState() const { return nextState; }

  // Takes a T rather than any StateBase<T> so the machine's downcast of the next state can
  // never land on an object of another class.
  void SetAutoTransition(T* next, float duration) {
    maxDuration = duration;
    nextState = next;
  }

  void Enter() {
    if (startAction) startAction();
  }
  void Update() {
    if (updateAction) updateAction();
  }
  void Leave() {
    if (leaveAction) leaveAction();
  }

 private:
  float maxDuration = 0;
  StateBase<T>* nextState = nullptr;
};

}  // namespace Vorn::Toolkit::FSM
