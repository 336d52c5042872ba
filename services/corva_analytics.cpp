/*
 * Turns progression calls into JSON lines appended to a file, holding them in memory until
 * initialization. Send stamps each event with the time, cohort and build of that moment, then
 * hands it to Write or queues it; Initialize drains the queue through the same Write. The flag,
 * the queue and both labels live in one state object that State looks up on each call, so SetBuild
 * and SetCohort affect only events sent after them.
 */
#include "services/corva_analytics.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/scene.h"

namespace Corva {

namespace {

struct PendingEvent {
  ProgressionStatus status;
  std::string progression;
  std::optional<int32_t> score;
  std::string time;
  std::string cohort;
  std::string build;
};

struct AnalyticsState {
  bool initialized = false;
  std::string build;
  std::string cohort;
  std::vector<PendingEvent> pending;
};

// Outside a scene (tools) there is one state for the process.
AnalyticsState& State() {
  static AnalyticsState sceneLess;
  Engine::Scene* scene = Engine::Scene::Current();
  return scene ? scene->Statics<AnalyticsState>() : sceneLess;
}

std::string UtcNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // The remainder keeps just the part below one second: 1700000000123 ms since the epoch gives
  // 123. The zero-padded format below turns 7 into ".007Z", so the texts keep a fixed width.
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  // strftime's count leaves out the terminator, so writing at text + n replaces it and joins both
  // parts into one string.
  std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(millis));
  return text;
}

void Write(const PendingEvent& e) {
  // The ordered variant keeps keys in insertion order; the plain json type would sort them by
  // name.
  nlohmann::ordered_json line;
  line["event"] = "progression";
  line["status"] = ToString(e.status);
  line["progression"] = e.progression;
  // Tests whether a score was given, not its value, so a score of 0 is still written.
  if (e.score) line["score"] = *e.score;
  line["time"] = e.time;
  line["cohort"] = e.cohort;
  line["build"] = e.build;
  const std::string text = line.dump();
  Engine::Log::Info("Corva Analytics : " + text);
  // A second game on the folder writes nothing of its own, its events included.
  if (!Engine::Platform::PersistentDataWritable()) return;
  Engine::Files::CreateDirectories(Engine::Platform::PersistentDataPath());
  std::ofstream out(CorvaAnalytics::FilePath(), std::ios::app);
  out << text << '\n';
  out.flush();
  // A failed open also leaves the stream in a failed state, so this one check covers opening,
  // writing and flushing.
  if (!out) {
    Engine::Log::Warning("Corva Analytics : could not write " + CorvaAnalytics::FilePath());
    return;
  }
  // In the browser the line only outlives the page once the folder is synced to its storage.
  Engine::Platform::PersistentDataWritten();
}

void Send(ProgressionStatus status, const std::string& progression, std::optional<int32_t> score) {
  AnalyticsState& state = State();
  PendingEvent e{status, progression, score, UtcNow(), state.cohort, state.build};
  if (state.initialized) {
    Write(e);
  } else {
    state.pending.push_back(std::move(e));
  }
}

}  // namespace

const char* ToString(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Complete:
      return "complete";
    case ProgressionStatus::Fail:
      return "fail";
    default:
      return "start";
  }
}

void CorvaAnalytics::Initialize() {
  AnalyticsState& state = State();
  if (state.initialized) return;
  state.initialized = true;
  Engine::Log::Info("Corva Analytics : initialized");
  // The queue is emptied before the first write, so no queued event can be written twice. Each
  // keeps the cohort and build it was sent with, even if they have changed since.
  std::vector<PendingEvent> pending = std::exchange(state.pending, {});
  for (const PendingEvent& e : pending) Write(e);
}

bool CorvaAnalytics::IsInitialized() {
  return State().initialized;
}

void CorvaAnalytics::SetBuild(const std::string& build) {
  State().build = build;
}

void CorvaAnalytics::SetCohort(const std::string& cohort) {
  State().cohort = cohort;
}

void CorvaAnalytics::AddProgressionEvent(ProgressionStatus status, const std::string& progression) {
  Send(status, progression, std::nullopt);
}

void CorvaAnalytics::AddProgressionEvent(ProgressionStatus status, const std::string& progression,
                                         int32_t score) {
  Send(status, progression, score);
}

std::string CorvaAnalytics::FilePath() {
  return Engine::Platform::PersistentDataPath() + "/analytics.jsonl";
}

void TrackingAuthorization::Request(ITrackingAuthorizationListener& listener) {
  if (Engine::Platform::CurrentPlatform() == Engine::Platform::RuntimePlatform::IPhonePlayer) {
    listener.OnNotDetermined();
  } else {
    listener.OnAuthorized();
  }
}

}  // namespace Corva
