#pragma once
// Corva Analytics: the analytics SDK of our own, and the tracking-authorization layer.
//
//   CorvaAnalytics::Initialize()                     — starts it; events sent before wait
//   CorvaAnalytics::SetBuild(build) / SetCohort(c)   — carried by every later event
//   CorvaAnalytics::AddProgressionEvent(status, progression[, score])
//   TrackingAuthorization::Request(listener)         — the iOS tracking prompt's answer
//
// Each progression event becomes one JSON object on one line of analytics.jsonl in the data
// folder, appended and flushed at once, and is logged:
//   {"event":"progression","status":"complete","progression":"level_3","score":1234,
//    "time":"2026-12-24T06:40:00.123Z","cohort":"Control","build":"0.1"}
// ("score" only on complete and fail). The file is the hand-off to whatever pipeline reads it;
// nothing is sent anywhere. Events sent before Initialize are kept in order, stamped with the
// moment they were sent, and written when it comes. The state lives in the current scene, so
// every launch starts uninitialized.
//
// Tracking authorization exists on iOS only. Off iOS, and on our iOS stand-in, which has no
// system prompt, Request answers at once: Authorized off iOS, NotDetermined on iOS.

#include <cstdint>
#include <string>

namespace Corva {

enum class ProgressionStatus : int32_t { Start = 0, Complete = 1, Fail = 2 };
enum class TrackingStatus : int32_t { Authorized = 0, Denied = 1, NotDetermined = 2, Restricted = 3 };

const char* ToString(ProgressionStatus status);

class CorvaAnalytics {
 public:
  static void Initialize();
  static bool IsInitialized();
  static void SetBuild(const std::string& build);
  static void SetCohort(const std::string& cohort);
  static void AddProgressionEvent(ProgressionStatus status, const std::string& progression);
  static void AddProgressionEvent(ProgressionStatus status, const std::string& progression, int32_t score);

  // analytics.jsonl in the current data folder.
  static std::string FilePath();
};

class ITrackingAuthorizationListener {
 public:
  virtual ~ITrackingAuthorizationListener() = default;
  virtual void OnAuthorized() = 0;
  virtual void OnDenied() = 0;
  virtual void OnNotDetermined() = 0;
  virtual void OnRestricted() = 0;
};

class TrackingAuthorization {
 public:
  static void Request(ITrackingAuthorizationListener& listener);
};

}  // namespace Corva
