/*
 * Keeps each log line in memory for the scenario's steps to search and, given a file, writes it
 * there with its time and level. Write and WriteEvent both end in Append, and one mutex guards the
 * lines and the file, so threads may log while a step searches.
 */
#include "tools/solvey/scenario/ScenarioLogSink.h"

#include <fmt/format.h>

#include "engine/core/Time.h"

namespace Scenarios {

namespace {

// Lines with this prefix are stored and counted, but Contains passes over them, so a sought text
// quoted in one is no match.
constexpr std::string_view kRunnerPrefix = "[Scenario] ";

std::string_view LevelWord(Engine::LogLevel level) {
  switch (level) {
    case Engine::LogLevel::Info:
      return "INFO";
    case Engine::LogLevel::Warning:
      return "WARNING";
    case Engine::LogLevel::Error:
      return "ERROR";
    case Engine::LogLevel::Exception:
      return "EXCEPTION";
  }
  return "INFO";
}

}  // namespace

ScenarioLogSink::ScenarioLogSink(const std::filesystem::path& file) {
  if (!file.empty()) file_ = std::fopen(file.c_str(), "w");
}

ScenarioLogSink::~ScenarioLogSink() {
  if (file_) std::fclose(file_);
}

void ScenarioLogSink::Write(const Engine::LogEntry& entry) {
  // The level word goes to the file only; searching for "ERROR" does not match a line merely
  // because of its level.
  Append(fmt::format("{} {}", LevelWord(entry.level), entry.text), entry.text);
}

void ScenarioLogSink::WriteEvent(std::string_view kind, std::string_view text) {
  // The line is searched as written, so that a step can look for "OPEN_URL https://…" too.
  const std::string line = text.empty() ? std::string(kind) : fmt::format("{} {}", kind, text);
  Append(line, line);
}

// The count is also the index of the next line, which makes it a starting point for Contains.
std::size_t ScenarioLogSink::Count() const {
  std::lock_guard lock(mutex_);
  return lines_.size();
}

bool ScenarioLogSink::Contains(std::string_view text, std::size_t first) const {
  std::lock_guard lock(mutex_);
  for (std::size_t i = first; i < lines_.size(); ++i) {
    if (!lines_[i].starts_with(kRunnerPrefix) && lines_[i].find(text) != std::string::npos) return true;
  }
  return false;
}

void ScenarioLogSink::Append(std::string_view line, std::string_view searched) {
  std::lock_guard lock(mutex_);
  // Timed under the lock, so that the file's lines stay in time order whichever thread writes.
  std::string written = fmt::format("{:.3f} ", Engine::Time::RealtimeSinceStartupAsDouble());
  for (const char c : line) {
    written += c;
    // The tab marks the rest of a multi-line entry as a continuation, since a new entry starts
    // with its time.
    if (c == '\n') written += '\t';
  }
  written += '\n';
  lines_.emplace_back(searched);
  if (!file_) return;
  std::fwrite(written.data(), 1, written.size(), file_);
  // Flushed line by line, so that the log is complete up to the last entry even if the process
  // ends abruptly.
  std::fflush(file_);
}

}  // namespace Scenarios
