#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "tools/solvey/scenario/Scenario.h"
#include "tools/solvey/scenario/ScenarioActions.h"

namespace Engine {
class PaintSurface;
class Scene;
}  // namespace Engine

namespace Platform {
class HeadlessWindow;
class MainLoop;
}  // namespace Platform

namespace Scenarios {

class ScenarioLogSink;

// Plays a scenario's steps against a scene through the main loop's frame hooks, strictly in order,
// each when its time comes (scenario seconds on the loop's stepped clock), and ends the loop after the
// last step, at the first failure, or after kTimeLimit. While it lives, opened addresses and quitting
// are written to the log, and addresses are not launched. Build the scene first; the runner borrows
// scene, window, loop and log for its life. Main thread only.
class ScenarioRunner {
 public:
  static constexpr double kTimeLimit = 600.0;

  ScenarioRunner(Scenario scenario, Engine::Scene& scene, Platform::HeadlessWindow& window,
                 Platform::MainLoop& loop, std::shared_ptr<ScenarioLogSink> log, std::filesystem::path out);
  ~ScenarioRunner();
  ScenarioRunner(const ScenarioRunner&) = delete;
  ScenarioRunner& operator=(const ScenarioRunner&) = delete;

  // After the loop has run: 0 when every step ran and held, else 1 with the failing step logged as an
  // error (`scenario: step 7 (expect_panel "Main Panel"): not shown`).
  int Result();

 private:
  void BeforeFrame();
  void AfterFrame(const Engine::PaintSurface& surface);
  void Fail(const ScenarioStep& step, const std::string& reason);
  void End();

  Scenario scenario_;
  Platform::MainLoop& loop_;
  std::shared_ptr<ScenarioLogSink> log_;
  ScenarioActions actions_;
  Engine::Event<std::string>::Token urlToken_ = 0;
  Engine::Event<>::Token quitToken_ = 0;

  std::size_t next_ = 0;  // the step running or waiting for its time
  bool running_ = false;
  double finishedAt_ = 0.0;  // when the previous step finished
  int frame_ = 0;
  bool ended_ = false;
  std::optional<std::string> failure_;
};

}  // namespace Scenarios
