/*
 * Turns each message into one LogEntry, prints it to standard error when the console settings
 * allow, and then hands it to the registered sinks. The level helpers all funnel into Write. Sinks
 * and console settings live in one shared state, while LogCapture registers itself for its own
 * lifetime and answers queries over what it collected.
 */
#include "engine/log.h"

#include <algorithm>
#include <cstdio>

#include "engine/object.h"

namespace Engine {
namespace {

struct LogState {
  std::vector<LogSink*> sinks;
  LogLevel consoleLevel = LogLevel::Info;
  bool consoleEnabled = true;
};

// Created on first use, so logging from another file's static initialiser finds a ready state.
LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "";
    case LogLevel::Warning:
      return "warning: ";
    case LogLevel::Error:
      return "error: ";
  }
  return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text, const Object* context) {
  auto& state = State();
  LogEntry entry{level, std::string(text), context ? context->GetInstanceID() : 0};
  // The filter relies on the declaration order Info < Warning < Error and applies to the console
  // alone; sinks receive all levels.
  if (state.consoleEnabled && level >= state.consoleLevel) {
    // The view need not end in a zero byte, so its length is passed as the precision.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
  }
  // A sink may remove itself while being written to; walk a copy of the pointers.
  const auto sinks = state.sinks;
  // A sink added during this walk sees only later entries.
  for (LogSink* sink : sinks) sink->Write(entry);
}

void Log::Info(std::string_view text, const Object* context) {
  Write(LogLevel::Info, text, context);
}
void Log::Warning(std::string_view text, const Object* context) {
  Write(LogLevel::Warning, text, context);
}
void Log::Error(std::string_view text, const Object* context) {
  Write(LogLevel::Error, text, context);
}

void Log::AddSink(LogSink* sink) {
  State().sinks.push_back(sink);
}
void Log::RemoveSink(LogSink* sink) {
  auto& sinks = State().sinks;
  // Drops every occurrence, so a sink added twice is gone after one call; an unknown pointer
  // changes nothing.
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}
void Log::SetConsoleLevel(LogLevel minimum) {
  State().consoleLevel = minimum;
}
void Log::SetConsoleEnabled(bool enabled) {
  State().consoleEnabled = enabled;
}

LogCapture::LogCapture() {
  Log::AddSink(this);
}
LogCapture::~LogCapture() {
  Log::RemoveSink(this);
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return e.level == level && e.text == text;
  }));
}

int LogCapture::CountLevel(LogLevel level) const {
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.level == level; }));
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
  std::vector<std::string> out;
  for (const auto& e : entries_)
    if (e.level == level) out.push_back(e.text);
  return out;
}

}  // namespace Engine
