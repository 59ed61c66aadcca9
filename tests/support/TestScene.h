/*
 * Runs an engine scene on a hand-driven clock and keeps its log lines for the test to inspect.
 * Clock and log sinks are global to the engine, so two of these must not live at once.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/core/CaptureLogSink.h"
#include "engine/core/Log.h"
#include "engine/core/ManualClock.h"
#include "engine/core/Scene.h"
#include "engine/core/SystemClock.h"
#include "engine/core/Time.h"

namespace Testing {

// A scene with a fixed clock and captured log lines: a test builds just the objects it needs and
// steps frames of a known length.
class TestScene {
 public:
  explicit TestScene(double frameSeconds = 1.0 / 30.0)
      : frameSeconds_(frameSeconds), clock_(std::make_shared<Engine::ManualClock>()) {
    // Clock and sink go in before the scene is built, so its construction already runs under them.
    Engine::Time::SetClock(clock_);
    Engine::Log::ClearSinks();
    Engine::Log::AddSink(log_);
    scene_ = std::make_unique<Engine::Scene>();
  }

  ~TestScene() {
    // The scene goes first, while its clock and the captured log are still installed.
    scene_.reset();
    Engine::Log::ResetSinks();
    Engine::Time::SetClock(std::make_shared<Engine::SystemClock>());
  }

  Engine::Scene& Scene() { return *scene_; }
  Engine::SceneObject& Create(std::string name, Engine::SceneObject* parent = nullptr) {
    return scene_->CreateObject(std::move(name), parent);
  }
  Engine::ManualClock& Clock() { return *clock_; }
  Engine::CaptureLogSink& Log() { return *log_; }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      // Time moves before the tick: Step(3) at the default length ticks at 1/30, 2/30 and 3/30 s
      // past the start.
      clock_->Advance(frameSeconds_);
      scene_->Tick();
    }
  }

 private:
  double frameSeconds_;
  std::shared_ptr<Engine::ManualClock> clock_;
  std::shared_ptr<Engine::CaptureLogSink> log_ = std::make_shared<Engine::CaptureLogSink>();
  std::unique_ptr<Engine::Scene> scene_;
};

}  // namespace Testing
