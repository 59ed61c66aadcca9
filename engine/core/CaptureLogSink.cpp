/*
 * Collects log entries in a vector guarded by one mutex, so threads may write while another reads;
 * readers receive copies.
 */
#include "engine/core/CaptureLogSink.h"

#include <algorithm>

namespace Engine {

void CaptureLogSink::Write(const LogEntry& entry) {
  std::lock_guard lock(mutex_);
  entries_.push_back(entry);
}

std::vector<LogEntry> CaptureLogSink::Entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

std::vector<std::string> CaptureLogSink::Lines(LogLevel level) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> lines;
  for (const auto& e : entries_) {
    if (e.level == level) lines.push_back(e.text);
  }
  return lines;
}

bool CaptureLogSink::Contains(std::string_view text) const {
  // Takes no lock itself, because Count locks the same non-recursive mutex.
  return Count(text) > 0;
}

int CaptureLogSink::Count(std::string_view text) const {
  std::lock_guard lock(mutex_);
  // Compares whole texts: an entry "saved file" does not count for "saved".
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.text == text; }));
}

void CaptureLogSink::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace Engine
