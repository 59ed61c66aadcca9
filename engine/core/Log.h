#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

enum class LogLevel { Info, Warning, Error, Exception };

std::string_view EnumName(LogLevel level);

struct LogEntry {
  LogLevel level;
  std::string text;
};

// Receives every log entry; Write may be called from any thread, one entry at a time.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogEntry& entry) = 0;
};

// The app's log. Lines are written exactly as given; safe to call from any thread.
// By default entries go to stderr; tests and the app add or replace sinks.
class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  // The exception entry: the fault's type and message.
  static void Exception(std::exception_ptr fault);
  static void Exception(const std::exception& fault);

  static void Write(LogLevel level, std::string_view text);
  static void AddSink(std::shared_ptr<LogSink> sink);
  static void RemoveSink(const std::shared_ptr<LogSink>& sink);
  // Back to the single stderr sink.
  static void ResetSinks();
  static void ClearSinks();
};

}  // namespace Engine
