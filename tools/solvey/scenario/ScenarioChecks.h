#pragma once

#include <string>

#include "tools/solvey/scenario/ScenarioStep.h"
#include "tools/solvey/scenario/StepOutcome.h"

namespace Engine {
class Scene;
}

namespace Scenarios {

// The expectations of a scenario about what the app shows and keeps: a panel's state, a label's
// visible text, whether an object is active, the picture an image shows, how many files the app's
// album holds and how many it has shared. Each looks once, in the step's frame, and fails saying what it
// found. Objects are found by ObjectPath in the app's scene, which is borrowed for the checks' life. Main
// thread only.
class ScenarioChecks {
 public:
  explicit ScenarioChecks(const Engine::Scene& scene);

  // For the expect_panel, expect_text, expect_active, expect_picture, expect_album and expect_shared
  // steps.
  StepOutcome Check(const ScenarioStep& step) const;

 private:
  StepOutcome Panel(const ScenarioStep& step) const;
  StepOutcome Text(const ScenarioStep& step) const;
  StepOutcome Active(const ScenarioStep& step) const;
  StepOutcome Picture(const ScenarioStep& step) const;
  StepOutcome Album(const ScenarioStep& step) const;
  StepOutcome Shared(const ScenarioStep& step) const;

  const Engine::Scene& scene_;
};

}  // namespace Scenarios
