#include "platform/window/MainLoop.h"

#include <chrono>
#include <string>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ManualClock.h"
#include "engine/core/Scene.h"
#include "engine/core/SystemClock.h"
#include "engine/core/Time.h"
#include "engine/ui/PaintSurface.h"
#include "platform/android/AppSettingsScreen.h"
#include "platform/window/WindowBackend.h"

namespace Platform {

namespace {

using PacingClock = std::chrono::steady_clock;

// Sleeps until the next frame is due. A loop that fell more than a frame behind starts over from now
// rather than rushing frames to catch up.
void WaitForNextFrame(PacingClock::time_point& due) {
  const int rate = Engine::Application::TargetFrameRate();
  const auto now = PacingClock::now();
  if (rate <= 0) {
    due = now;
    return;
  }
  const auto period =
      std::chrono::duration_cast<PacingClock::duration>(std::chrono::duration<double>(1.0 / rate));
  due += period;
  if (due + period < now) due = now;
  std::this_thread::sleep_until(due);
}

}  // namespace

MainLoop::MainLoop(WindowBackend& window) : window_(window) {
  if (window_.IsRealTime()) {
    Engine::Time::SetClock(std::make_shared<Engine::SystemClock>());
  } else {
    steppedClock_ = std::make_shared<Engine::ManualClock>();
    Engine::Time::SetClock(steppedClock_);
  }
}

MainLoop::~MainLoop() = default;

bool MainLoop::Run(Engine::Scene& scene) {
  auto due = PacingClock::now();
  while (!Engine::Application::IsQuitRequested() && (frameLimit_ <= 0 || framesRun_ < frameLimit_)) {
    RunFrame(scene);
    if (window_.IsRealTime()) WaitForNextFrame(due);
  }
  if (screenshot_.empty()) return true;
  if (!window_.Surface().WritePng(screenshot_)) return false;
  Engine::Log::Info("[MainLoop] Screenshot of frame " + std::to_string(framesRun_) + " written to " +
                    screenshot_.string());
  return true;
}

void MainLoop::RunFrame(Engine::Scene& scene) {
  // A settings page closed in its own last frame ends here, before anything of this frame can reach it.
  AppSettingsScreen::ReleaseClosed();
  window_.PumpEvents();
  if (steppedClock_) steppedClock_->Advance(steppedFrameSeconds_);
  if (beforeFrame_) beforeFrame_();
  // And one the driver's hook closed, so the app resumes before its tick.
  AppSettingsScreen::ReleaseClosed();
  // The app is paused behind its settings page: only the page runs and shows.
  Engine::Scene& front = AppSettingsScreen::IsOpen() ? *AppSettingsScreen::Scene() : scene;
  front.Tick();
  painter_.Paint(front, window_.Surface());
  if (afterFrame_) afterFrame_(window_.Surface());
  window_.Present();
  ++framesRun_;
}

}  // namespace Platform
