/*
 * Owns one append-mode stream for the sink's lifetime and flushes after each entry, so written
 * lines survive a later crash of the process.
 */
#include "engine/core/FileLogSink.h"

namespace Engine {

FileLogSink::FileLogSink(const std::filesystem::path& path) : file_(std::fopen(path.c_str(), "a")) {}

FileLogSink::~FileLogSink() {
  if (file_) std::fclose(file_);
}

void FileLogSink::Write(const LogEntry& entry) {
  if (!file_) return;
  // Passing data() to %s relies on EnumName returning null-terminated string literals.
  std::fprintf(file_, "[%s] %s\n", EnumName(entry.level).data(), entry.text.c_str());
  std::fflush(file_);
}

}  // namespace Engine
