#pragma once

#include <string>

namespace Scenarios {

// How a step stands after its part of a frame: still going, finished, or failed for a reason that the
// run reports after the step's description. A plain value.
struct StepOutcome {
  enum class Progress { Running, Done, Failed };

  Progress progress = Progress::Done;
  std::string failure;

  static StepOutcome Running() { return {Progress::Running, {}}; }
  static StepOutcome Done() { return {Progress::Done, {}}; }
  static StepOutcome Failed(std::string reason) { return {Progress::Failed, std::move(reason)}; }
};

}  // namespace Scenarios
