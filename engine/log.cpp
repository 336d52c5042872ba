#include "engine/log.h"

#include <algorithm>
#include <cstdio>

#include "engine/object.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// clang-format off
// Standard error reaches the browser's console as warnings, every line of it: a tester filtering
// the console by level would find the game's information among its warnings. Outside a page
// (under node) the lines go to standard error as natively.
EM_JS(void, tc_console_write, (int level, const char* prefix, const char* text, int size), {
  const line = UTF8ToString(prefix) + UTF8ToString(text, size);
  if (typeof document === "undefined") err(line);
  else if (level === 2) console.error(line);
  else if (level === 1) console.warn(line);
  else console.log(line);
});
// clang-format on
#endif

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

void WriteConsole(LogLevel level, std::string_view text) {
#ifdef __EMSCRIPTEN__
  tc_console_write(static_cast<int>(level), Prefix(level), text.data(), static_cast<int>(text.size()));
#else
  std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
#endif
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text, const Object* context) {
  auto& state = State();
  LogEntry entry{level, std::string(text), context ? context->GetInstanceID() : 0};
  if (state.consoleEnabled && level >= state.consoleLevel) WriteConsole(level, text);
  // A sink may remove itself while being written to; walk a copy of the pointers.
  const auto sinks = state.sinks;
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
