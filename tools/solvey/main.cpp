#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "platform/window/CommandLine.h"
#include "platform/window/DemoScene.h"
#include "platform/window/HeadlessWindow.h"
#include "platform/window/MainLoop.h"
#include "platform/window/SdlWindow.h"

namespace {

// A window when there is a display to show it on, otherwise the same app off-screen.
std::unique_ptr<Platform::WindowBackend> OpenWindow(const Platform::LaunchOptions& options) {
  if (!options.headless) {
    if (auto window = Platform::SdlWindow::Open(options.width, options.height)) {
      if (options.orientation) window->SetOrientation(*options.orientation);
      return window;
    }
    Engine::Log::Info("[Solvey] No display to open a window on: running headless");
  }
  auto window = std::make_unique<Platform::HeadlessWindow>(options.width, options.height);
  if (options.orientation) window->SetOrientation(*options.orientation);
  return window;
}

// What the scene shows; the returned object owns what the scene's elements refer to.
std::unique_ptr<Platform::DemoScene> BuildScene(Engine::Scene& scene) {
  return std::make_unique<Platform::DemoScene>(scene);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const Platform::CommandLine::Result parsed = Platform::CommandLine::Parse(arguments);
  if (parsed.exitCode) {
    std::fputs(parsed.output.c_str(), *parsed.exitCode == 0 ? stdout : stderr);
    return *parsed.exitCode;
  }
  const Platform::LaunchOptions& options = parsed.options;
  options.ApplyToEngine();
  Engine::Application::SetTargetFrameRate(30);

  const std::unique_ptr<Platform::WindowBackend> window = OpenWindow(options);
  Platform::MainLoop loop(*window);
  loop.SetFrameLimit(options.frames);
  loop.SetScreenshot(options.screenshot);
  Engine::Scene scene;
  const auto content = BuildScene(scene);
  return loop.Run(scene) ? 0 : 1;
}
