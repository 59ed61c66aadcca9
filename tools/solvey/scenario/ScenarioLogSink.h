#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace Scenarios {

// The log of a scenario run: every entry kept in memory for the steps that look for lines, and, given
// a file, written to it as `12.345 INFO message` (seconds since the start, on the run's clock; the
// further lines of a message each begin with a tab). Opened addresses and quitting are lines of their
// own, `OPEN_URL address` and `QUIT`. Any thread may write and search.
class ScenarioLogSink : public Engine::LogSink {
 public:
  // An empty path keeps the entries in memory only; a file that cannot be opened is reported by Opened.
  explicit ScenarioLogSink(const std::filesystem::path& file = {});
  ~ScenarioLogSink() override;
  ScenarioLogSink(const ScenarioLogSink&) = delete;
  ScenarioLogSink& operator=(const ScenarioLogSink&) = delete;

  bool Opened() const { return file_ != nullptr; }

  void Write(const Engine::LogEntry& entry) override;
  // `OPEN_URL address`, `QUIT`: what the app did that is no log entry.
  void WriteEvent(std::string_view kind, std::string_view text = {});

  // The number of lines so far; a search from it sees only later ones.
  std::size_t Count() const;
  // Whether a line from `first` on contains `text`. The runner's own lines ("[Scenario] …", which
  // repeat the texts its steps look for) are not searched.
  bool Contains(std::string_view text, std::size_t first = 0) const;

 private:
  // `line` goes to the file after the time, `searched` is what Contains looks in.
  void Append(std::string_view line, std::string_view searched);

  mutable std::mutex mutex_;
  std::FILE* file_ = nullptr;
  std::vector<std::string> lines_;
};

}  // namespace Scenarios
