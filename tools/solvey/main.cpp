#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/Scripts/Managers/ApplicationManager.h"
#include "app/Scene/AppScene.h"
#include "app/Scene/EffectDemo.h"
#include "app/Scene/LiveViewScene.h"
#include "app/Scene/PlayScene.h"
#include "app/Scene/RecordDemo.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "platform/camera/CameraSelection.h"
#include "platform/media/MediaAsset.h"
#include "platform/permissions/Permissions.h"
#include "platform/player/PlayerShaders.h"
#include "platform/recorder/Recorder.h"
#include "platform/window/CommandLine.h"
#include "platform/window/DemoScene.h"
#include "platform/window/HeadlessWindow.h"
#include "platform/window/MainLoop.h"
#include "platform/window/SdlWindow.h"
#include "tools/solvey/scenario/ScenarioLogSink.h"
#include "tools/solvey/scenario/ScenarioParser.h"
#include "tools/solvey/scenario/ScenarioRunner.h"
#include "tools/solvey/scenario/ScenarioSetup.h"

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

// The camera the options name. Headless runs default to the synthetic camera, so that they give the
// same pictures on every machine, webcam or not; it films in the screen's shape, as a phone's camera
// does.
Platform::CameraSelection CameraSource(const Platform::LaunchOptions& options) {
  std::string text = options.camera;
  if (text.empty() && options.headless)
    text = options.height > options.width ? "synthetic:720x1280" : "synthetic";
  if (text.empty()) return {};
  return Platform::CameraSelection::Parse(text).value_or(Platform::CameraSelection());
}

// Long enough for the person to walk in and stand holding the cloth.
constexpr int kEffectDemoFrames = 300;

// With a data directory of its own, the run keeps its takes and photos there too, out of the user's
// cache.
void UseDataDirectory(Engine::Scene& scene, const std::filesystem::path& data) {
  if (data.empty()) return;
  if (auto* recorder = scene.Find<Platform::Recorder>(Engine::Inactive::Include))
    recorder->SetCacheDirectory(data / "cache" / "recordings");
  Platform::MediaAsset::SetCacheDirectory(data / "cache" / "media");
}

// The take of --record-demo: the saved file's path on standard output, or a failed run.
void AddRecordDemo(Engine::Scene& scene, int seconds, bool audio, int& exitCode) {
  auto& demo = scene.CreateObject("Record Demo").AddComponent<Vantori::Scene::RecordDemo>();
  demo.SetDuration(seconds);
  demo.SetAudioEnabled(audio);
  demo.SetFinished([&exitCode](const std::optional<std::filesystem::path>& saved) {
    if (saved) {
      std::printf("%s\n", saved->c_str());
      std::fflush(stdout);
    } else {
      exitCode = 1;
    }
  });
}

Platform::CameraPacing Pacing(const Platform::LaunchOptions& options) {
  return options.headless ? Platform::CameraPacing::Stepped : Platform::CameraPacing::Live;
}

// The app as a user starts it: splash, consent, permissions, tutorial, camera. A scenario plays
// against the same scene.
void BuildAppScene(Engine::Scene& scene, const Platform::LaunchOptions& options,
                   std::optional<Vantori::Scene::AppScene>& app) {
  const auto audio = options.headless ? Platform::AudioInput::Tone : Platform::AudioInput::Microphone;
  Platform::Permissions::SetAskUser(true);
  app.emplace(scene, CameraSource(options), Pacing(options), audio);
  UseDataDirectory(scene, options.dataDirectory);
}

// The developer's demos: the live picture at once, without the app's start-up.
void BuildDemoScene(Engine::Scene& scene, const Platform::LaunchOptions& options,
                    std::optional<Vantori::Scene::LiveViewScene>& liveView, int& exitCode) {
  const auto audio = options.headless ? Platform::AudioInput::Tone : Platform::AudioInput::Microphone;
  liveView.emplace(scene, CameraSource(options), Pacing(options), Vantori::Scene::AppScene::SolveyEffect(),
                   audio);
  UseDataDirectory(scene, options.dataDirectory);
  if (options.effectDemo) Vantori::Scene::EffectDemo::Add(*liveView);
  if (options.recordDemoSeconds > 0)
    AddRecordDemo(scene, options.recordDemoSeconds, !options.noAudio, exitCode);
  liveView->StartCamera();
}

// --scenario: the file's settings go into the options and the engine before the window and the scene
// are built; the run's result is the scenario's.
int RunScenario(Platform::LaunchOptions options) {
  const auto log = std::make_shared<Scenarios::ScenarioLogSink>(options.log);
  Engine::Log::AddSink(log);
  if (!options.log.empty() && !log->Opened())
    Engine::Log::Warning("scenario: cannot write the log to " + options.log.string());
  Scenarios::ScenarioParser::Result parsed = Scenarios::ScenarioParser::ParseFile(options.scenario);
  if (!parsed.scenario) {
    Engine::Log::Error("scenario: " + parsed.error);
    return 1;
  }
  const bool ownData = options.dataDirectory.empty();
  std::string problem = Scenarios::ScenarioSetup::ApplyToOptions(*parsed.scenario, options);
  if (problem.empty()) {
    options.ApplyToEngine();
    problem = Scenarios::ScenarioSetup::ApplyToEngine(*parsed.scenario);
  }
  int result = 1;
  if (problem.empty()) {
    Platform::HeadlessWindow window(options.width, options.height);
    Platform::MainLoop loop(window);
    Engine::Scene scene;
    std::optional<Vantori::Scene::AppScene> app;
    BuildAppScene(scene, options, app);
    const std::filesystem::path out = options.out.empty() ? options.scenario.parent_path() : options.out;
    Scenarios::ScenarioRunner runner(std::move(*parsed.scenario), scene, window, loop, log, out);
    loop.Run(scene);
    result = runner.Result();
  } else {
    Engine::Log::Error("scenario: " + problem);
  }
  if (ownData && !options.dataDirectory.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(options.dataDirectory, ignored);
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  // Time zero is the launch, so that lines logged before the first frame are timed from it too.
  Engine::Time::Reset();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const Platform::CommandLine::Result parsed = Platform::CommandLine::Parse(arguments);
  if (parsed.exitCode) {
    std::fputs(parsed.output.c_str(), *parsed.exitCode == 0 ? stdout : stderr);
    return *parsed.exitCode;
  }
  const Platform::LaunchOptions& options = parsed.options;
  Platform::PlayerShaders::Register();
  Engine::Application::SetTargetFrameRate(30);
  if (!options.scenario.empty()) return RunScenario(options);
  options.ApplyToEngine();
  Vantori::Common::ApplicationManager::SetDebugPanelsAllowed(options.debugPanels);

  const std::unique_ptr<Platform::WindowBackend> window = OpenWindow(options);
  Platform::MainLoop loop(*window);
  loop.SetFrameLimit(options.effectDemo && options.frames == 0 ? kEffectDemoFrames : options.frames);
  loop.SetScreenshot(options.screenshot);
  Engine::Scene scene;
  std::unique_ptr<Platform::DemoScene> demo;
  std::optional<Vantori::Scene::LiveViewScene> liveView;
  std::optional<Vantori::Scene::AppScene> app;
  std::optional<Vantori::Scene::PlayScene> play;
  int exitCode = 0;
  if (options.demo) {
    demo = std::make_unique<Platform::DemoScene>(scene);
  } else if (!options.play.empty()) {
    play.emplace(scene, options.play, options.headless);
    if (!play->Opened()) return 1;
  } else if (options.effectDemo || options.recordDemoSeconds > 0) {
    BuildDemoScene(scene, options, liveView, exitCode);
  } else {
    BuildAppScene(scene, options, app);
  }
  const bool ran = loop.Run(scene);
  return ran ? exitCode : 1;
}
