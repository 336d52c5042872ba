#pragma once
// StorageSync: copies the persistent data folder to where it outlives the program, one copy at
// a time. In the browser the folder lives in memory and the copy is IndexedDB's: a save is kept
// only once a sync after it has finished.
//
//   Request()   — after every save; a request during a sync runs one more sync after it, so the
//                 last save always gets its own
//   a failure   — logged as a warning and retried after RetryDelay, again and again; the stored
//                 copy stays the one of the last sync that finished, never a partial one
//
// The backend starts a sync and calls back once it ends; `later` runs a call after a delay (the
// browser's timer). Tests give their own.

#include <functional>
#include <string>

namespace Engine {

class StorageSync {
 public:
  using Done = std::function<void(bool ok, const std::string& error)>;
  struct Backend {
    std::function<void(Done done)> sync;
    std::function<void(double seconds, std::function<void()> call)> later;
  };
  static constexpr double kRetryDelay = 2.0;

  explicit StorageSync(Backend backend) : backend_(std::move(backend)) {}

  void Request();
  bool InFlight() const { return inFlight_; }
  int Failures() const { return failures_; }  // in a row, since the last sync that finished

 private:
  void Start();
  void Finished(bool ok, const std::string& error);

  Backend backend_;
  bool inFlight_ = false;
  bool pending_ = false;
  bool retryScheduled_ = false;
  int failures_ = 0;
};

}  // namespace Engine
