#pragma once
// A small finite state machine driven once per frame by its owner.
//
//   FiniteStateMachine<StateType> — the current state, the game time it was entered at,
//                                   SetState / Update / GetCurrentStateDuration.
//
// The machine never owns, copies or frees its states. It can be re-entered from inside a state's
// callbacks: an enter or update action may call SetState, and the newest state wins.

#include <type_traits>

#include "engine/time.h"
#include "toolkit/fsm/state_base.h"

namespace Vorn::Toolkit::FSM {

template <class StateType>
class FiniteStateMachine {
 public:
  // Null is ignored, so the machine never falls back to having no state. Setting the current
  // state again is a restart: leave, timer reset, enter.
  void SetState(StateType* state) {
    if (state == nullptr) return;
    if (currentState != nullptr) currentState->Leave();
    currentStateStartTime = Engine::Time::GameTime();
    // Assigned before Enter so an enter action that switches state again is not overwritten.
    currentState = state;
    state->Enter();
  }

  // The automatic transition is tested after the update action and on whatever state is current
  // by then, so a state's update action always runs at least once.
  void Update() {
    static_assert(std::is_base_of_v<StateBase<StateType>, StateType>,
                  "StateType must derive from StateBase<StateType>");
    if (currentState == nullptr) return;
    currentState->Update();
    StateBase<StateType>* next = currentState->NextState();
    if (next == nullptr) return;
    if (GetCurrentStateDuration() >= currentState->MaxDuration()) {
      // Safe: StateBase::SetAutoTransition only accepts StateType objects.
      SetState(static_cast<StateType*>(next));
    }
  }

  // Seconds of game time since the last successful SetState.
  float GetCurrentStateDuration() const { return Engine::Time::GameTime() - currentStateStartTime; }

  StateType* CurrentState() const { return currentState; }

 private:
  StateType* currentState = nullptr;
  float currentStateStartTime = 0;
};

}  // namespace Vorn::Toolkit::FSM
