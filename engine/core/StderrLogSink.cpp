/*
 * Prints a log entry to standard error followed by a newline, putting the level's name in front
 * unless it is Info.
 */
#include "engine/core/StderrLogSink.h"

#include <cstdio>

namespace Engine {

void StderrLogSink::Write(const LogEntry& entry) {
  if (entry.level == LogLevel::Info) {
    std::fprintf(stderr, "%s\n", entry.text.c_str());
  } else {
    std::fprintf(stderr, "%s: %s\n", EnumName(entry.level).data(), entry.text.c_str());
  }
}

}  // namespace Engine
