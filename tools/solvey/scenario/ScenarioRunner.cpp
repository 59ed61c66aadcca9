/*
 * Plays the steps from the hook before each frame, where the current step is begun or continued
 * through ScenarioActions, and hands the painted surface on after the frame. Steps that finish at
 * once are followed by the next in the same frame. The position is held in `next_` and `running_`,
 * and `finishedAt_` is the base for "after" times. A failure, the time limit or the last step sets
 * `ended_` and limits the loop to the current frame. Result belongs after the loop, where it also
 * settles a step that quitting cut short.
 */
#include "tools/solvey/scenario/ScenarioRunner.h"

#include <fmt/format.h>

#include <exception>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/window/MainLoop.h"
#include "tools/solvey/scenario/ScenarioLogSink.h"

namespace Scenarios {

// `actions_` is built from the members, not the moved-from parameters, so `scenario_` and `log_`
// must stay declared before it. At 50 fps a frame lasts 0.02 seconds.
ScenarioRunner::ScenarioRunner(Scenario scenario, Engine::Scene& scene, Platform::HeadlessWindow& window,
                               Platform::MainLoop& loop, std::shared_ptr<ScenarioLogSink> log,
                               std::filesystem::path out)
    : scenario_(std::move(scenario)),
      loop_(loop),
      log_(std::move(log)),
      actions_(scene, window, *log_, 1.0 / scenario_.fps, std::move(out)) {
  loop_.SetSteppedFrameSeconds(1.0 / scenario_.fps);
  loop_.SetFrameHooks([this] { BeforeFrame(); },
                      [this](const Engine::PaintSurface& surface) { AfterFrame(surface); });
  Engine::Application::SetLaunchesUrls(false);
  // The handlers hold the log by shared pointer and do not need the runner itself.
  urlToken_ = Engine::Application::UrlOpened().Add(
      [log = log_](const std::string& url) { log->WriteEvent("OPEN_URL", url); });
  quitToken_ = Engine::Application::QuitRequested().Add([log = log_] { log->WriteEvent("QUIT"); });
}

// The hooks capture `this`, so they must be gone before the members are.
ScenarioRunner::~ScenarioRunner() {
  loop_.SetFrameHooks({}, {});
  Engine::Application::UrlOpened().Remove(urlToken_);
  Engine::Application::QuitRequested().Remove(quitToken_);
  Engine::Application::SetLaunchesUrls(true);
}

int ScenarioRunner::Result() {
  if (failure_) return 1;
  // A step under way when the app quit may have seen what it waits for in the last frame (the quit
  // itself, say).
  if (running_ && next_ < scenario_.steps.size() &&
      actions_.Continue(scenario_.steps[next_], frame_).progress == StepOutcome::Progress::Done) {
    running_ = false;
    ++next_;
  }
  if (next_ < scenario_.steps.size()) {
    // The loop ends early only when the app quits.
    Fail(scenario_.steps[next_], running_ ? "not finished: the app quit" : "not reached: the app quit");
    return 1;
  }
  Engine::Log::Info(fmt::format("[Scenario] passed: all {} steps ran", scenario_.steps.size()));
  return 0;
}

void ScenarioRunner::BeforeFrame() {
  ++frame_;
  if (ended_) return;
  const double now = Engine::Time::RealtimeSinceStartupAsDouble();
  while (next_ < scenario_.steps.size()) {
    const ScenarioStep& step = scenario_.steps[next_];
    StepOutcome outcome;
    try {
      if (running_) {
        outcome = actions_.Continue(step, frame_);
      } else {
        // "at" counts from the start, "after" from the end of the previous step: finished at 3.0
        // with "after" 0.5 gives 3.5. With neither, the step is due at once.
        const double due = step.at ? *step.at : finishedAt_ + step.after.value_or(0.0);
        if (now < due - Engine::kTimeTolerance) break;
        Engine::Log::Info(fmt::format("[Scenario] step {}: {}", step.number, step.description));
        running_ = true;
        outcome = actions_.Begin(step, frame_);
      }
    } catch (const std::exception& fault) {
      // An exception becomes a failure of this step instead of leaving through the main loop.
      outcome = StepOutcome::Failed(fault.what());
    }
    if (outcome.progress == StepOutcome::Progress::Failed) {
      Fail(step, outcome.failure);
      return;
    }
    if (outcome.progress == StepOutcome::Progress::Running) break;
    running_ = false;
    // `now` is read once per frame, so steps chained in one frame all finish at the same time.
    finishedAt_ = now;
    ++next_;
  }
  // Tested before the limit, so a last step that finishes in a late frame still passes. A scenario
  // without steps ends in its first frame.
  if (next_ == scenario_.steps.size()) {
    End();
  } else if (now > kTimeLimit + Engine::kTimeTolerance) {
    Fail(scenario_.steps[next_],
         fmt::format("not {} within {} scenario seconds", running_ ? "finished" : "reached", kTimeLimit));
  }
}

void ScenarioRunner::AfterFrame(const Engine::PaintSurface& surface) {
  if (!ended_) actions_.AfterFrame(surface);
}

void ScenarioRunner::Fail(const ScenarioStep& step, const std::string& reason) {
  failure_ = fmt::format("scenario: step {} ({}): {}", step.number, step.description, reason);
  Engine::Log::Error(*failure_);
  End();
}

void ScenarioRunner::End() {
  ended_ = true;
  // The frame under way is the last.
  loop_.SetFrameLimit(loop_.FramesRun() + 1);
}

}  // namespace Scenarios
