/*
 * Fixes the order and timing of the state machine, including switches made from inside a state's
 * own actions. A test moves the clock by hand, calls SetState or Update, and then compares the
 * current state or a log of callbacks. Update runs the current state's update action first and
 * then decides on the automatic transition, using the game time since the last SetState. That time
 * comes from the global current clock, so the fixture installs its own clock before each test.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/time.h"
#include "toolkit/fsm/finite_state_machine.h"
#include "toolkit/fsm/state_base.h"

namespace {

using Vorn::Toolkit::FSM::FiniteStateMachine;
using Vorn::Toolkit::FSM::StateBase;

// Passes itself to its base, so that the states and the machine deal in TestState pointers without
// casts.
struct TestState : StateBase<TestState> {};

// Records every callback as "<state>.<hook>" so tests can assert the exact order.
class FsmTest : public testing::Test {
 protected:
  void SetUp() override { Engine::Clock::SetCurrent(&clock); }
  // The global pointer refers to a member of this fixture and must be cleared before that member
  // is destroyed.
  void TearDown() override { Engine::Clock::SetCurrent(nullptr); }

  // Replaces all three actions of the state. The name is copied into each because they run long
  // after this call has returned.
  void Record(TestState& state, const std::string& name) {
    state.startAction = [this, name] { log.push_back(name + ".enter"); };
    state.updateAction = [this, name] { log.push_back(name + ".update"); };
    state.leaveAction = [this, name] { log.push_back(name + ".leave"); };
  }

  // One frame of the owner: game time moves, then the machine is driven.
  void FrameAt(double time) {
    clock.time = time;
    fsm.Update();
  }

  Engine::Clock clock;
  FiniteStateMachine<TestState> fsm;
  // The machine is given the addresses of these states, so they are kept in the fixture for the
  // whole test.
  TestState a, b, c;
  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

// --- States on their own ---------------------------------------------------------------------

TEST_F(FsmTest, StateHooksRunOnlyTheirOwnActionAndSkipEmptyOnes) {
  TestState empty;
  // No action is set, so each hook has to check for one before calling it.
  empty.Enter();
  empty.Update();
  empty.Leave();

  Record(a, "a");
  // An order that no machine would use, which shows that the hooks do not depend on one another.
  a.Update();
  a.Leave();
  a.Enter();
  EXPECT_EQ(log, (Log{"a.update", "a.leave", "a.enter"}));
}

TEST_F(FsmTest, SetAutoTransitionStoresTargetAndDuration) {
  EXPECT_EQ(a.NextState(), nullptr);
  EXPECT_EQ(a.MaxDuration(), 0.0f);
  a.SetAutoTransition(&b, 2.5f);
  EXPECT_EQ(a.NextState(), &b);
  EXPECT_EQ(a.MaxDuration(), 2.5f);
  // A null target switches the automatic transition off again.
  a.SetAutoTransition(nullptr, 0.0f);
  EXPECT_EQ(a.NextState(), nullptr);
}

// --- SetState ----------------------------------------------------------------------------------

TEST_F(FsmTest, FirstSetStateEntersWithoutLeavingAnything) {
  Record(a, "a");
  fsm.SetState(&a);
  EXPECT_EQ(fsm.CurrentState(), &a);
  EXPECT_EQ(log, (Log{"a.enter"}));
}

TEST_F(FsmTest, SwitchingLeavesTheOldStateBeforeEnteringTheNew) {
  Record(a, "a");
  Record(b, "b");
  fsm.SetState(&a);
  fsm.SetState(&b);
  EXPECT_EQ(fsm.CurrentState(), &b);
  EXPECT_EQ(log, (Log{"a.enter", "a.leave", "b.enter"}));
}

TEST_F(FsmTest, CurrentStateIsAlreadySetWhenTheEnterActionRuns) {
  TestState* seen = nullptr;
  // An enter action may ask the machine where it is or switch it again, so the current state has
  // to be set before the action runs.
  a.startAction = [&] { seen = fsm.CurrentState(); };
  fsm.SetState(&a);
  EXPECT_EQ(seen, &a);
}

TEST_F(FsmTest, SetStateRestartsTheDurationAtTheCurrentGameTime) {
  clock.time = 3.0;
  fsm.SetState(&a);
  clock.time = 4.25;
  EXPECT_FLOAT_EQ(fsm.GetCurrentStateDuration(), 1.25f);
  fsm.SetState(&b);
  EXPECT_FLOAT_EQ(fsm.GetCurrentStateDuration(), 0.0f);
  clock.time = 5.0;
  // Measured from the switch at 4.25, so 5.0 - 4.25 = 0.75. Counting from the first state's entry
  // at 3.0 would give 2.
  EXPECT_FLOAT_EQ(fsm.GetCurrentStateDuration(), 0.75f);
}

TEST_F(FsmTest, SetStateWithNullChangesNothing) {
  Record(a, "a");
  clock.time = 1.0;
  fsm.SetState(&a);
  clock.time = 3.0;
  fsm.SetState(nullptr);
  EXPECT_EQ(fsm.CurrentState(), &a);
  // 3.0 - 1.0 = 2: the ignored call did not restart the duration either.
  EXPECT_FLOAT_EQ(fsm.GetCurrentStateDuration(), 2.0f);
  EXPECT_EQ(log, (Log{"a.enter"}));
}

TEST_F(FsmTest, SetStateWithTheCurrentStateRestartsIt) {
  Record(a, "a");
  clock.time = 1.0;
  fsm.SetState(&a);
  clock.time = 2.0;
  // Naming the current state is not skipped as a change to nothing: it leaves, enters and starts
  // its time again.
  fsm.SetState(&a);
  EXPECT_EQ(fsm.CurrentState(), &a);
  EXPECT_FLOAT_EQ(fsm.GetCurrentStateDuration(), 0.0f);
  EXPECT_EQ(log, (Log{"a.enter", "a.leave", "a.enter"}));
}

TEST_F(FsmTest, EnterActionThatSwitchesStateLeavesTheNewestCurrent) {
  Record(a, "a");
  Record(b, "b");
  Record(c, "c");
  // Takes the place of the recorded enter action and switches from inside it. The inner SetState
  // leaves b and enters c before the outer one returns, so the outer call must not set the current
  // state after running the action, or b would come back.
  b.startAction = [&] {
    log.push_back("b.enter");
    fsm.SetState(&c);
  };
  fsm.SetState(&a);
  fsm.SetState(&b);
  EXPECT_EQ(fsm.CurrentState(), &c);
  EXPECT_EQ(log, (Log{"a.enter", "a.leave", "b.enter", "b.leave", "c.enter"}));
}

// --- Update ------------------------------------------------------------------------------------

TEST_F(FsmTest, WithoutAStateUpdateDoesNothingAndDurationIsGameTime) {
  clock.time = 7.5;
  fsm.Update();
  EXPECT_EQ(fsm.CurrentState(), nullptr);
  // With no state entered, the start time is still 0, so the duration is 7.5 - 0.
  EXPECT_FLOAT_EQ(fsm.GetCurrentStateDuration(), 7.5f);
}

TEST_F(FsmTest, UpdateRunsTheCurrentStateUpdateActionEveryCall) {
  Record(a, "a");
  fsm.SetState(&a);
  fsm.Update();
  fsm.Update();
  EXPECT_EQ(log, (Log{"a.enter", "a.update", "a.update"}));
}

TEST_F(FsmTest, StateWithoutNextStateNeverLeavesByItself) {
  Record(a, "a");
  // A duration of 0 would fire on the first update if there were a target. The null target alone
  // keeps the state in place.
  a.SetAutoTransition(nullptr, 0.0f);
  fsm.SetState(&a);
  FrameAt(100.0);
  EXPECT_EQ(fsm.CurrentState(), &a);
  EXPECT_EQ(log, (Log{"a.enter", "a.update"}));
}

struct AutoTransitionCase {
  const char* name;
  float maxDuration;
  // Seconds between entering the state and the update that is tested.
  double elapsed;
  bool fires;
};

class FsmAutoTransitionTest : public FsmTest, public testing::WithParamInterface<AutoTransitionCase> {};

TEST_P(FsmAutoTransitionTest, FiresOnceElapsedReachesMaxDuration) {
  const AutoTransitionCase& tc = GetParam();
  // Starts at 10 rather than 0, so a machine that compared plain game time with the maximum would
  // wrongly fire in the "NotYetDue" case.
  clock.time = 10.0;
  a.SetAutoTransition(&b, tc.maxDuration);
  fsm.SetState(&a);
  // For "ExactlyDue" the update comes at 11.0, and 11.0 - 10.0 = 1.0 reaches the maximum of 1.0,
  // so equality fires. "NotYetDue" stops at 0.5 and stays.
  FrameAt(10.0 + tc.elapsed);
  EXPECT_EQ(fsm.CurrentState(), tc.fires ? &b : &a);
}

INSTANTIATE_TEST_SUITE_P(Durations, FsmAutoTransitionTest,
                         testing::Values(AutoTransitionCase{"ZeroOnFirstUpdate", 0.0f, 0.0, true},
                                         AutoTransitionCase{"NegativeOnFirstUpdate", -1.0f, 0.0, true},
                                         AutoTransitionCase{"NotYetDue", 1.0f, 0.5, false},
                                         AutoTransitionCase{"ExactlyDue", 1.0f, 1.0, true},
                                         AutoTransitionCase{"Overdue", 1.0f, 3.0, true}),
                         [](const testing::TestParamInfo<AutoTransitionCase>& test) {
                           // GoogleTest builds the test name from this, so it has to be unique and
                           // free of spaces and punctuation.
                           return test.param.name;
                         });

TEST_F(FsmTest, AutoTransitionRunsAfterTheUpdateActionOfTheSameCall) {
  Record(a, "a");
  Record(b, "b");
  a.SetAutoTransition(&b, 0.0f);
  fsm.SetState(&a);
  fsm.Update();
  EXPECT_EQ(log, (Log{"a.enter", "a.update", "a.leave", "b.enter"}));
  // The new state is not updated in the call that entered it.
  log.clear();
  // b has no target, so it only updates and stays.
  fsm.Update();
  EXPECT_EQ(log, (Log{"b.update"}));
}

TEST_F(FsmTest, AutoTransitionToItselfReentersEveryMaxDuration) {
  int enters = 0;
  a.startAction = [&] { ++enters; };
  a.SetAutoTransition(&a, 1.0f);
  fsm.SetState(&a);
  // Steps of 0.25 are exact in binary, so the frames land on 1, 2 and 3 precisely. Each re-entry
  // restarts the count, which puts the next one a full second later.
  for (double t = 0.25; t <= 3.0; t += 0.25) FrameAt(t);
  EXPECT_EQ(enters, 1 + 3);  // initial entry, then at 1, 2 and 3 seconds
  EXPECT_EQ(fsm.CurrentState(), &a);
  // The last frame, at 3.0, has just entered the state again.
  EXPECT_FLOAT_EQ(fsm.GetCurrentStateDuration(), 0.0f);
}

struct SwitchInUpdateCase {
  const char* name;
  float newStateMaxDuration;
  bool newStateMovesOn;
};

class FsmSwitchInUpdateTest : public FsmTest, public testing::WithParamInterface<SwitchInUpdateCase> {};

// The transition test uses the state current after the update action, with the duration it has
// just been reset to; the old state's own transition no longer applies.
TEST_P(FsmSwitchInUpdateTest, TransitionTestAppliesToTheNewState) {
  const SwitchInUpdateCase& tc = GetParam();
  // A trap: if the machine still used the old state's transition after the switch, it would go
  // back to a.
  a.SetAutoTransition(&a, 0.0f);
  a.updateAction = [&] { fsm.SetState(&b); };
  b.SetAutoTransition(&c, tc.newStateMaxDuration);
  fsm.SetState(&a);
  // a was entered at 0, so 5 s have passed when its action switches to b and the count returns to
  // 0. A maximum of 0 or -0.5 is then already reached and leads on to c, while 0.5 is not. Using
  // the old 5 s would move on in all three cases.
  FrameAt(5.0);
  EXPECT_EQ(fsm.CurrentState(), tc.newStateMovesOn ? &c : &b);
}

INSTANTIATE_TEST_SUITE_P(NewStateDurations, FsmSwitchInUpdateTest,
                         testing::Values(SwitchInUpdateCase{"Zero", 0.0f, true},
                                         SwitchInUpdateCase{"Negative", -0.5f, true},
                                         SwitchInUpdateCase{"Positive", 0.5f, false}),
                         [](const testing::TestParamInfo<SwitchInUpdateCase>& test) {
                           return test.param.name;
                         });

TEST_F(FsmTest, DurationsFollowScaledGameTimeNotRealTime) {
  a.SetAutoTransition(&b, 1.0f);
  fsm.SetState(&a);
  // A paused game: real time runs on, scaled game time stands still.
  clock.timeScale = 0.0f;
  // Ten real seconds are far beyond the maximum of 1, so a machine that read this clock would have
  // moved to b.
  clock.unscaledTime = 10.0;
  fsm.Update();
  EXPECT_EQ(fsm.CurrentState(), &a);
  EXPECT_FLOAT_EQ(fsm.GetCurrentStateDuration(), 0.0f);
}

}  // namespace
