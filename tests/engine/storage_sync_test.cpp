// The copy of the saved data to the browser's storage, with a backend that answers when told.

#include "engine/storage_sync.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log.h"

namespace {

using Engine::LogLevel;
using Engine::StorageSync;

// Nothing is answered by itself: a sync's callback waits in running and a retry waits in timers
// until the test calls Answer or RunTimers, so the test picks the order of events. The lambdas in
// Backend hold this, so the object has to stay in place and outlive the StorageSync using it.
struct FakeStorage {
  std::vector<StorageSync::Done> running;  // syncs started and not answered yet
  int started = 0;
  std::vector<std::function<void()>> timers;
  std::vector<double> delays;

  StorageSync::Backend Backend() {
    return {[this](StorageSync::Done done) {
              ++started;
              running.push_back(std::move(done));
            },
            [this](double seconds, std::function<void()> call) {
              delays.push_back(seconds);
              timers.push_back(std::move(call));
            }};
  }
  void Answer(bool ok) {
    ASSERT_FALSE(running.empty());
    // The callback leaves the queue before it is called, because it can start the next sync at
    // once and so push to running while it is still executing.
    StorageSync::Done done = std::move(running.front());
    running.erase(running.begin());
    done(ok, ok ? "" : "quota exceeded");
  }
  void RunTimers() {
    // A timer set by one of these calls goes into the emptied list and waits for the next
    // RunTimers, so the loop does not walk a vector that grows.
    auto due = std::move(timers);
    timers.clear();
    for (auto& call : due) call();
  }
};

TEST(StorageSyncTest, SavesDuringASyncMakeOneMoreSyncAfterItNeverTwoAtOnce) {
  FakeStorage storage;
  StorageSync sync(storage.Backend());
  sync.Request();
  sync.Request();
  sync.Request();
  // Of the three requests the first starts a sync; the other two share one follow-up, so the total
  // stops at 2.
  EXPECT_EQ(storage.started, 1);
  EXPECT_EQ(storage.running.size(), 1u);
  storage.Answer(true);
  EXPECT_EQ(storage.started, 2) << "the last save gets a sync of its own";
  storage.Answer(true);
  EXPECT_EQ(storage.started, 2);
  EXPECT_FALSE(sync.InFlight());
  sync.Request();
  EXPECT_EQ(storage.started, 3);
}

TEST(StorageSyncTest, AFailedSyncIsLoggedAndRetriedUntilItGoesThrough) {
  FakeStorage storage;
  StorageSync sync(storage.Backend());
  Engine::LogCapture log;
  sync.Request();
  storage.Answer(false);
  EXPECT_EQ(sync.Failures(), 1);
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
  EXPECT_NE(log.Texts(LogLevel::Warning).front().find("quota exceeded"), std::string::npos);
  ASSERT_EQ(storage.delays, std::vector<double>{StorageSync::kRetryDelay});
  // A save while the retry waits joins it instead of racing it.
  sync.Request();
  EXPECT_EQ(storage.started, 1);
  storage.RunTimers();
  EXPECT_EQ(storage.started, 2);
  storage.Answer(false);
  EXPECT_EQ(sync.Failures(), 2);
  storage.RunTimers();
  storage.Answer(true);
  EXPECT_EQ(sync.Failures(), 0);
  EXPECT_EQ(storage.started, 3) << "the save made during the wait was in the retry";
  EXPECT_FALSE(sync.InFlight());
  EXPECT_TRUE(storage.timers.empty());
}

}  // namespace
