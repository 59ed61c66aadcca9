#pragma once

#include "engine/core/Log.h"

namespace Engine {

// Writes warnings and errors with their level, information lines as they are.
class StderrLogSink : public LogSink {
 public:
  void Write(const LogEntry& entry) override;
};

}  // namespace Engine
