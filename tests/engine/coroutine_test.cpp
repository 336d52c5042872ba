/*
 * Steps a scene frame by frame and checks at which point of a frame a waiting coroutine goes on.
 * The Runner component's coroutines append an entry to its log as they pass their waits, and its
 * LateUpdate appends "late", so the order of the log shows the order inside a frame. The tests
 * start coroutines through the runner, advance time with Frames in steps of 0.1 s, then compare
 * the log or count entries in it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"

using namespace Engine;

namespace {

struct Runner : Component {
  std::vector<std::string> log;
  Coroutine Seconds(float s) {
    log.push_back("begin");
    co_await WaitForSeconds{s};
    log.push_back("after seconds");
  }
  Coroutine Realtime(float s) {
    co_await WaitForSecondsRealtime{s};
    log.push_back("after realtime");
  }
  Coroutine EndOfFrame() {
    co_await WaitForEndOfFrame{};
    log.push_back("end of frame");
  }
  Coroutine Until(const bool* flag) {
    co_await WaitUntil{[flag] { return *flag; }};
    log.push_back("condition");
  }
  Coroutine Child() {
    log.push_back("child begin");
    co_await NextFrame{};
    log.push_back("child end");
  }
  Coroutine Parent() {
    co_await Child();
    log.push_back("parent resumed");
  }
  void LateUpdate() override { log.push_back("late"); }
};

class CoroutineTest : public ::testing::Test {
 protected:
  Scene scene;
  // Has to stay below scene: members are initialised in declaration order, and this initialiser
  // already calls into scene.
  Runner& runner = scene.CreateGameObject("r").AddComponent<Runner>();
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) scene.Frame(dt);
  }
};

TEST_F(CoroutineTest, RunsAtOnceToTheFirstWaitThenWaitsGameTime) {
  runner.StartCoroutine(runner.Seconds(0.25f));
  EXPECT_EQ(runner.log, (std::vector<std::string>{"begin"}));
  // Two frames make 0.2 s, short of the 0.25 s wait, so "late" is still the newest entry.
  Frames(2);
  EXPECT_EQ(runner.log.back(), "late");
  runner.log.clear();
  Frames(1);  // 0.3 s: resumes after Update, before LateUpdate
  EXPECT_EQ(runner.log, (std::vector<std::string>{"after seconds", "late"}));
}

TEST_F(CoroutineTest, TimeScaleZeroHoldsScaledWaitsButNotRealtimeOnes) {
  runner.StartCoroutine(runner.Seconds(0.05f));
  runner.StartCoroutine(runner.Realtime(0.05f));
  Time::SetTimeScale(0);
  Frames(5);
  EXPECT_EQ(std::count(runner.log.begin(), runner.log.end(), "after seconds"), 0);
  EXPECT_EQ(std::count(runner.log.begin(), runner.log.end(), "after realtime"), 1);
  Time::SetTimeScale(1);
  Frames(1);
  EXPECT_EQ(std::count(runner.log.begin(), runner.log.end(), "after seconds"), 1);
}

TEST_F(CoroutineTest, EndOfFrameComesAfterLateUpdate) {
  runner.StartCoroutine(runner.EndOfFrame());
  Frames(1);
  EXPECT_EQ(runner.log, (std::vector<std::string>{"late", "end of frame"}));
}

TEST_F(CoroutineTest, ConditionIsCheckedEveryFrame) {
  bool flag = false;
  runner.StartCoroutine(runner.Until(&flag));
  Frames(3);
  EXPECT_EQ(std::count(runner.log.begin(), runner.log.end(), "condition"), 0);
  // Until holds only the pointer, so the next check sees this write; flag must outlive the waiting
  // coroutine.
  flag = true;
  Frames(1);
  EXPECT_EQ(std::count(runner.log.begin(), runner.log.end(), "condition"), 1);
}

TEST_F(CoroutineTest, NestedSequenceRunsToItsEndBeforeTheParentGoesOn) {
  runner.StartCoroutine(runner.Parent());
  EXPECT_EQ(runner.log, (std::vector<std::string>{"child begin"}));
  runner.log.clear();
  // A single frame yields both entries: the parent goes on in the frame its child ends, not one
  // later.
  Frames(1);
  EXPECT_EQ(runner.log, (std::vector<std::string>{"child end", "parent resumed", "late"}));
}

TEST_F(CoroutineTest, StopsWithItsOwner) {
  runner.StartCoroutine(runner.Seconds(0.05f));
  runner.GameObject().SetActive(false);
  runner.GameObject().SetActive(true);
  // 0.3 s is well past the 0.05 s wait, so a count of 0 means that switching the object back on
  // does not revive the coroutine.
  Frames(3);
  EXPECT_EQ(std::count(runner.log.begin(), runner.log.end(), "after seconds"), 0);

  runner.StartCoroutine(runner.Seconds(0.05f));
  const CoroutineId id = runner.StartCoroutine(runner.Seconds(0.05f));
  runner.StopCoroutine(id);
  // The count was 0 above, so exactly 1 means that stopping by id ended the second coroutine and
  // left the first running.
  Frames(1);
  EXPECT_EQ(std::count(runner.log.begin(), runner.log.end(), "after seconds"), 1);
  EXPECT_EQ(scene.Coroutines().Running(), 0);

  runner.StartCoroutine(runner.Seconds(0.05f));
  scene.Destroy(&runner.GameObject());
  // From here only the scene is asked, since runner belongs to the destroyed object.
  Frames(2);
  EXPECT_EQ(scene.Coroutines().Running(), 0);
}

}  // namespace
