#pragma once
// Logging at three levels, to standard error by default.
//
//   Log::Info / Log::Warning / Log::Error — the texts the game quotes, exactly
//   LogSink                               — where entries go; install your own with AddSink
//   LogCapture                            — RAII sink for tests: records every entry meanwhile

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Object;

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
  int32_t contextId = 0;  // instance id of the object the entry is about, 0 for none
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogEntry& entry) = 0;
};

class Log {
 public:
  static void Info(std::string_view text, const Object* context = nullptr);
  static void Warning(std::string_view text, const Object* context = nullptr);
  static void Error(std::string_view text, const Object* context = nullptr);
  static void Write(LogLevel level, std::string_view text, const Object* context = nullptr);

  static void AddSink(LogSink* sink);
  static void RemoveSink(LogSink* sink);
  // Standard error output; the headless runner keeps it on, tests switch it to errors only.
  static void SetConsoleLevel(LogLevel minimum);
  static void SetConsoleEnabled(bool enabled);
};

class LogCapture : public LogSink {
 public:
  LogCapture();
  ~LogCapture() override;
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  void Write(const LogEntry& entry) override { entries_.push_back(entry); }
  const std::vector<LogEntry>& Entries() const { return entries_; }
  int Count(LogLevel level, std::string_view text) const;
  bool Has(LogLevel level, std::string_view text) const { return Count(level, text) > 0; }
  int CountLevel(LogLevel level) const;
  std::vector<std::string> Texts(LogLevel level) const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<LogEntry> entries_;
};

}  // namespace Engine
