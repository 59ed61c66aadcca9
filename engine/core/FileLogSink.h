#pragma once

#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"

namespace Engine {

// Appends every entry as one line to a file; a file that cannot be opened leaves the sink silent.
class FileLogSink : public LogSink {
 public:
  explicit FileLogSink(const std::filesystem::path& path);
  ~FileLogSink() override;
  FileLogSink(const FileLogSink&) = delete;
  FileLogSink& operator=(const FileLogSink&) = delete;

  bool IsOpen() const { return file_ != nullptr; }
  void Write(const LogEntry& entry) override;

 private:
  std::FILE* file_;
};

}  // namespace Engine
