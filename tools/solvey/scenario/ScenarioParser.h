#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "tools/solvey/scenario/Scenario.h"

namespace Scenarios {

// Reads a scenario file (JSON; the format is in docs/scenarios.md). Anything it does not know is a
// mistake, so that a misspelt key never silently changes what a scenario checks: the message then
// names the place (`step 3, key "timeout": expected seconds, 0 or more`).
class ScenarioParser {
 public:
  struct Result {
    std::optional<Scenario> scenario;
    std::string error;  // when there is no scenario
  };

  static Result Parse(std::string_view text);
  static Result ParseFile(const std::filesystem::path& file);
};

}  // namespace Scenarios
