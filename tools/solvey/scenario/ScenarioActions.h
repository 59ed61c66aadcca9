#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>

#include "engine/core/Ref.h"
#include "tools/solvey/scenario/ScenarioChecks.h"
#include "tools/solvey/scenario/ScenarioPointer.h"
#include "tools/solvey/scenario/ScenarioStep.h"
#include "tools/solvey/scenario/StepOutcome.h"

namespace Engine {
class PaintSurface;
class Scene;
class SceneObject;
}  // namespace Engine

namespace Platform {
class HeadlessWindow;
class ScriptedMotion;
}  // namespace Platform

namespace Scenarios {

class ScenarioLogSink;

// What the steps of a scenario do to the app: input, answers to what the app asks, device changes and
// checks. A step is begun in the frame its time comes, before the scene's tick; one that takes frames
// (a wait, a tap, a shake, a screenshot) is continued in the following frames until it is done. One
// step at a time; the scene, window and log are borrowed for the actions' life. Main thread only.
class ScenarioActions {
 public:
  // `frameSeconds`: the step of the run's clock; `out`: the folder screenshots are written to.
  ScenarioActions(Engine::Scene& scene, Platform::HeadlessWindow& window, const ScenarioLogSink& log,
                  double frameSeconds, std::filesystem::path out);

  // `frame` counts the run's frames, so that the pointer changes once per frame.
  StepOutcome Begin(const ScenarioStep& step, int frame);
  StepOutcome Continue(const ScenarioStep& step, int frame);
  // The frame as painted, for a screenshot asked for in this frame.
  void AfterFrame(const Engine::PaintSurface& surface);

 private:
  StepOutcome BeginPointer(const ScenarioStep& step, int frame);
  StepOutcome BeginShake(const ScenarioStep& step);
  StepOutcome ContinueShake();
  StepOutcome Answer(const ScenarioStep& step) const;

  Engine::Scene& scene_;
  Platform::HeadlessWindow& window_;
  const ScenarioLogSink& log_;
  ScenarioChecks checks_;
  double frameSeconds_;
  std::filesystem::path out_;

  double started_ = 0.0;
  std::size_t firstLine_ = 0;
  ScenarioPointer pointer_;
  Engine::Ref<Platform::ScriptedMotion> motion_;
  std::optional<std::filesystem::path> shot_;
  std::optional<StepOutcome> shotOutcome_;
};

}  // namespace Scenarios
