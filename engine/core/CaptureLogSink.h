#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace Engine {

// Keeps every entry in memory, so tests and scenarios can check the exact lines written.
class CaptureLogSink : public LogSink {
 public:
  void Write(const LogEntry& entry) override;

  std::vector<LogEntry> Entries() const;
  // The texts of all entries of one level, in order.
  std::vector<std::string> Lines(LogLevel level) const;
  bool Contains(std::string_view text) const;
  int Count(std::string_view text) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogEntry> entries_;
};

}  // namespace Engine
