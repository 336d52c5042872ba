/*
 * Checks whom Event::Invoke calls and in what order: when listeners are added or removed during a
 * call, when a listener invokes its own event, and when a listener's owner is destroyed. The
 * listeners record into locals or component counters, which are compared after Invoke returns.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"

using namespace Engine;

namespace {

TEST(EventTest, CallsListenersInSubscriptionOrderWithArguments) {
  Event<int, const std::string&> e;
  std::vector<std::string> calls;
  e.Add([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
  e.Add([&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
  e.Invoke(1, "x");
  EXPECT_EQ(calls, (std::vector<std::string>{"a1x", "b1x"}));
}

TEST(EventTest, ChangesDuringInvokeAreSafe) {
  Event<> e;
  std::vector<std::string> calls;
  // The first listener captures this by reference before the id exists; it is filled in below,
  // ahead of the first Invoke.
  ListenerId second = 0;
  e.Add([&] {
    calls.push_back("first");
    e.Remove(second);                          // removed later listener is skipped at once
    e.Add([&] { calls.push_back("added"); });  // waits for the next Invoke
  });
  second = e.Add([&] { calls.push_back("second"); });
  e.Add([&] { calls.push_back("third"); });
  e.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
  calls.clear();
  // This round removes the same id again, which must do no harm, and adds one more "added"
  // listener that stays silent until a later Invoke.
  e.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "added"}));
}

TEST(EventTest, IsReentrant) {
  Event<int> e;
  std::vector<int> calls;
  e.Add([&](int depth) {
    calls.push_back(depth);
    if (depth < 2) e.Invoke(depth + 1);
  });
  e.Add([&](int depth) { calls.push_back(100 + depth); });
  // The first listener nests down to depth 2 before any second listener runs, so those finish from
  // the inside out: 102, 101, 100.
  e.Invoke(0);
  EXPECT_EQ(calls, (std::vector<int>{0, 1, 2, 102, 101, 100}));
}

TEST(EventTest, NeverCallsAListenerWhoseOwnerIsDestroyed) {
  struct Listener : Component {
    int calls = 0;
    void OnPing() { ++calls; }
  };
  Scene scene;
  auto& keep = scene.CreateGameObject("keep").AddComponent<Listener>();
  GameObject& doomed = scene.CreateGameObject("doomed");
  auto& gone = doomed.AddComponent<Listener>();
  Event<> e;
  e.Add(&keep, &Listener::OnPing);
  int goneCalls = 0;
  // The second argument ties the lambda to gone. It counts into a local because gone cannot be
  // read after its destruction.
  e.Add([&goneCalls] { ++goneCalls; }, &gone);
  scene.Destroy(&doomed);
  scene.Frame(0.016f);
  e.Invoke();
  EXPECT_EQ(keep.calls, 1);
  EXPECT_EQ(goneCalls, 0);
}

}  // namespace
