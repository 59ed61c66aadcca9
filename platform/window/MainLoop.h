#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/ui/ScenePainter.h"

namespace Engine {
class ManualClock;
class PaintSurface;
class Scene;
}  // namespace Engine

namespace Platform {

class WindowBackend;

// Runs the app's frames on a window backend: events, the scene's tick, painting, presenting. A
// real-time backend runs on the wall clock, paced to Application::TargetFrameRate by sleeping; an
// off-screen one on a clock stepped by exactly one frame time, unpaced, so its runs repeat exactly.
// While AppSettingsScreen is open its page is ticked and painted instead of the app's scene. Main
// thread only; the loop borrows the window and the scene for the length of Run.
class MainLoop {
 public:
  static constexpr double kSteppedFrameSeconds = 1.0 / 30.0;

  // Installs the backend's clock in Engine::Time at once, so build the scene after this.
  explicit MainLoop(WindowBackend& window);
  ~MainLoop();
  MainLoop(const MainLoop&) = delete;
  MainLoop& operator=(const MainLoop&) = delete;

  // Stops after this many frames; zero or below runs until the app quits.
  void SetFrameLimit(int frames) { frameLimit_ = frames; }
  // Saves the last frame as a PNG when the loop ends; an empty path saves nothing.
  void SetScreenshot(std::filesystem::path file) { screenshot_ = std::move(file); }
  // The step of the off-screen clock; a real-time loop ignores it.
  void SetSteppedFrameSeconds(double seconds) { steppedFrameSeconds_ = seconds; }
  // Called in every frame: `before` after the window's events and the clock's step, ahead of the
  // scene's tick (a driver of the app puts its input in here); `after` once the frame is painted.
  void SetFrameHooks(std::function<void()> before, std::function<void(const Engine::PaintSurface&)> after) {
    beforeFrame_ = std::move(before);
    afterFrame_ = std::move(after);
  }

  // Runs until Application::IsQuitRequested or the frame limit. False when the screenshot could not
  // be written (the reason is logged).
  bool Run(Engine::Scene& scene);
  int FramesRun() const { return framesRun_; }

 private:
  void RunFrame(Engine::Scene& scene);

  WindowBackend& window_;
  std::shared_ptr<Engine::ManualClock> steppedClock_;
  Engine::ScenePainter painter_;
  int frameLimit_ = 0;
  int framesRun_ = 0;
  std::filesystem::path screenshot_;
  double steppedFrameSeconds_ = kSteppedFrameSeconds;
  std::function<void()> beforeFrame_;
  std::function<void(const Engine::PaintSurface&)> afterFrame_;
};

}  // namespace Platform
