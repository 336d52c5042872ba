/*
 * Copies the saved data one sync at a time: Request starts one or notes the wish, and Finished
 * goes idle, runs again or schedules a retry.
 */
#include "engine/storage_sync.h"

#include "engine/log.h"

namespace Engine {

void StorageSync::Request() {
  if (inFlight_ || retryScheduled_) {
    pending_ = true;
    return;
  }
  Start();
}

void StorageSync::Start() {
  inFlight_ = true;
  // Cleared before the sync starts, so a request made during it is not lost.
  pending_ = false;
  backend_.sync([this](bool ok, const std::string& error) { Finished(ok, error); });
}

void StorageSync::Finished(bool ok, const std::string& error) {
  inFlight_ = false;
  if (ok) {
    failures_ = 0;
    if (pending_) Start();
    return;
  }
  ++failures_;
  Log::Warning("Saved data could not be stored (" + error + "); retrying, the last stored copy is kept");
  retryScheduled_ = true;
  backend_.later(kRetryDelay, [this] {
    retryScheduled_ = false;
    Start();
  });
}

}  // namespace Engine
