#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "platform/dialogs/NativeDialog.h"
#include "platform/permissions/Permissions.h"
#include "platform/window/HeadlessWindow.h"
#include "platform/window/MainLoop.h"
#include "tests/support/HeadlessRun.h"
#include "tests/support/ProgramRun.h"
#include "tools/solvey/scenario/ScenarioLogSink.h"
#include "tools/solvey/scenario/ScenarioParser.h"
#include "tools/solvey/scenario/ScenarioRunner.h"

namespace Scenarios::Testing {

// Does something once, in the first frame at or after its time: the app's side of a scenario test.
class At : public Engine::Component {
 public:
  At(double seconds, std::function<void()> act) : seconds_(seconds), act_(std::move(act)) {}

 protected:
  void OnUpdate() override {
    if (act_ && Engine::Time::SinceStartAsDouble() >= seconds_ - Engine::kTimeTolerance)
      std::exchange(act_, nullptr)();
  }

 private:
  double seconds_;
  std::function<void()> act_;
};

// A scenario run on a small scene that the test builds: the headless window (540 x 960), the main loop
// on its stepped clock, the scene and the run's log file; dialogs, permissions and preferences fresh
// and kept in the run's folder.
class ScenarioRig {
 public:
  ScenarioRig() {
    Engine::Log::AddSink(log_);
    Engine::Preferences::SetDirectory(run_.Folder());
    Platform::NativeDialog::Reset();
    Platform::NativeDialog::SetPresenter(nullptr);
    Platform::Permissions::Reset();
    Platform::Permissions::SetPresenter(nullptr);
  }
  ~ScenarioRig() {
    Platform::NativeDialog::Reset();
    Platform::Permissions::Reset();
    Engine::Preferences::SetDirectory({});
  }
  ScenarioRig(const ScenarioRig&) = delete;
  ScenarioRig& operator=(const ScenarioRig&) = delete;

  Engine::Scene& Scene() { return scene_; }
  Platform::HeadlessWindow& Window() { return window_; }
  void AddAt(double seconds, std::function<void()> act) {
    scene_.CreateObject("At").AddComponent<At>(seconds, std::move(act));
  }

  // Plays the scenario on the scene as built so far; the runner's result. Once per rig.
  int Run(std::string_view json) {
    ScenarioParser::Result parsed = ScenarioParser::Parse(json);
    EXPECT_TRUE(parsed.scenario) << parsed.error;
    if (!parsed.scenario) return -1;
    ScenarioRunner runner(std::move(*parsed.scenario), scene_, window_, loop_, log_, run_.Folder());
    loop_.Run(scene_);
    return runner.Result();
  }

  std::string LogText() const { return ::Testing::ReadFile(LogFile()); }
  std::filesystem::path LogFile() const { return run_.Folder() / "scenario.log"; }
  const std::filesystem::path& Folder() const { return run_.Folder(); }
  // The time written before each "[Scenario] step N:" line, by step number.
  std::map<int, std::string> StepTimes() const {
    std::map<int, std::string> times;
    std::istringstream lines(LogText());
    for (std::string line; std::getline(lines, line);) {
      const std::size_t at = line.find(" INFO [Scenario] step ");
      if (at == std::string::npos) continue;
      times[std::stoi(line.substr(at + 22))] = line.substr(0, at);
    }
    return times;
  }

 private:
  ::Testing::HeadlessRun run_{"scenario"};
  Platform::HeadlessWindow window_{540, 960};
  Platform::MainLoop loop_{window_};
  Engine::Scene scene_;
  std::shared_ptr<ScenarioLogSink> log_ = std::make_shared<ScenarioLogSink>(run_.Folder() / "scenario.log");
};

}  // namespace Scenarios::Testing
