#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/Scripts/Managers/RecordingManager.h"
#include "app/Common/Scripts/UI/RecordingPanel.h"
#include "app/Common/Scripts/UI/UiConstants.h"
#include "app/Scene/AppScene.h"
#include "app/Scene/LiveViewScene.h"
#include "app/Scene/RecordDemo.h"
#include "app/_Solvey/Scripts/SolveyControlBarPanel.h"
#include "bench/ReturningUser.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RowPool.h"
#include "platform/camera/CameraSelection.h"
#include "platform/player/PlayerShaders.h"
#include "platform/recorder/Recorder.h"
#include "platform/window/HeadlessWindow.h"
#include "platform/window/MainLoop.h"
#include "platform/window/SdlWindow.h"
#include "platform/window/WindowBackend.h"

// Whether a take holds the app's frame rate on the wall clock: the app's own main loop paced to its
// target, the camera live on its worker, a take of TakeSeconds recorded either through the screens (the
// main screen's shutter, then the recording screen's record button) or as the record demo does it,
// without them. Frames go to a window when there is a display (run under xvfb-run), else off-screen
// with the same pacing. Measured are the frames from the take's start to its end: their rate, their
// work (events, tick, paint, present; the pacing sleep not counted), the frames that came late, the
// pictures the encoder dropped and the cores the process kept busy; the take counts until its file is
// finished. The time shown is the median work.
namespace {

using Vantori::Common::UiConstants;
using Clock = std::chrono::steady_clock;

constexpr int Width = 1080;
constexpr int Height = 1920;
constexpr int TakeSeconds = 10;
constexpr const char* Camera = "synthetic:720x1280";
// A run that has not finished by then is stuck.
constexpr double GiveUpSeconds = 90.0;
// The screens are left to settle this long before each press, as a user would look first.
constexpr double LookSeconds = 1.0;

enum class Route { Screens, RecordDemo };
enum class Output { OffScreen, Window };

// A window that times each frame from its events to its present while told to count, and paces an
// off-screen surface like a display.
class TimedWindow : public Platform::WindowBackend {
 public:
  explicit TimedWindow(Platform::WindowBackend& inner) : inner_(inner) {}

  void PumpEvents() override {
    start_ = Clock::now();
    inner_.PumpEvents();
  }
  Engine::PaintSurface& Surface() override { return inner_.Surface(); }
  void Present() override {
    inner_.Present();
    if (!counting_) {
      counted_ = false;
      return;
    }
    const std::clock_t cpu = std::clock();
    if (counted_) {
      intervals_.push_back(Seconds(start_ - previousStart_));
    } else {
      firstStart_ = start_;
      firstCpu_ = cpu;
    }
    work_.push_back(Seconds(Clock::now() - start_));
    previousStart_ = start_;
    lastCpu_ = cpu;
    counted_ = true;
  }
  bool IsRealTime() const override { return true; }

  void SetCounting(bool counting) { counting_ = counting; }

  const std::vector<double>& Work() const { return work_; }
  const std::vector<double>& Intervals() const { return intervals_; }
  double CountedSeconds() const { return Seconds(previousStart_ - firstStart_); }
  double CpuSeconds() const { return static_cast<double>(lastCpu_ - firstCpu_) / CLOCKS_PER_SEC; }

 private:
  static double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

  Platform::WindowBackend& inner_;
  Clock::time_point start_;
  Clock::time_point firstStart_;
  Clock::time_point previousStart_;
  std::clock_t firstCpu_ = 0;
  std::clock_t lastCpu_ = 0;
  bool counting_ = false;
  bool counted_ = false;
  std::vector<double> work_;
  std::vector<double> intervals_;
};

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
  return values[index];
}

// Presses the screens' buttons once they have been up for a moment, and ends the run when the take's
// file is finished.
class TakeDriver {
 public:
  TakeDriver(Engine::Scene& scene, const ReturningUser& user, TimedWindow& window, Route route)
      : scene_(scene), user_(user), window_(window), route_(route) {}

  void Frame() {
    const double now = std::chrono::duration<double>(Clock::now() - begun_).count();
    if (now > GiveUpSeconds) return Stop(false);
    auto* recording = scene_.Find<Vantori::Common::RecordingManager>(Engine::Inactive::Include);
    auto* recorder = scene_.Find<Platform::Recorder>(Engine::Inactive::Include);
    if (!recording || !recorder) return Stop(false);
    if (route_ == Route::Screens) PressButtons(now, *recording);
    window_.SetCounting(recording->IsRecording() &&
                        recorder->Status() == Platform::RecorderStatus::Recording);
    if (user_.Logged("[Recorder] Recording finished")) {
      dropped_ = recorder->DroppedFrames();
      Stop(true);
    }
  }

  bool Finished() const { return finished_; }
  double Dropped() const { return static_cast<double>(dropped_); }

 private:
  void PressButtons(double now, Vantori::Common::RecordingManager& recording) {
    const std::string& waitingFor =
        pressed_ == 0 ? UiConstants::MainPanelName : UiConstants::RecordingPanelName;
    if (pressed_ > 1 || !ReturningUser::IsShown(scene_, waitingFor)) {
      shownAt_.reset();
      return;
    }
    if (!shownAt_) shownAt_ = now;
    if (now - *shownAt_ < LookSeconds) return;
    if (pressed_ == 0) {
      scene_.Find<Vantori::Solvey::SolveyControlBarPanel>(Engine::Inactive::Include)
          ->OnPreRecordButtonClick();
    } else {
      recording.SetRecordingDuration(TakeSeconds);
      scene_.Find<Vantori::Common::RecordingPanel>(Engine::Inactive::Include)->OnRecordButtonClick();
    }
    ++pressed_;
    shownAt_.reset();
  }

  void Stop(bool finished) {
    finished_ = finished;
    Engine::Application::Quit();
  }

  Engine::Scene& scene_;
  const ReturningUser& user_;
  TimedWindow& window_;
  Route route_;
  Clock::time_point begun_ = Clock::now();
  int pressed_ = 0;
  std::optional<double> shownAt_;
  std::uint64_t dropped_ = 0;
  bool finished_ = false;
};

void TakeFrameRate(benchmark::State& state, Route route, Output output) {
  const ReturningUser user;
  Engine::Application::SetTargetFrameRate(30);
  Platform::PlayerShaders::Register();
  std::unique_ptr<Platform::WindowBackend> display;
  if (output == Output::Window) {
    display = Platform::SdlWindow::Open(Width, Height);
    if (!display) {
      state.SkipWithError("no display: run under xvfb-run");
      return;
    }
  } else {
    display = std::make_unique<Platform::HeadlessWindow>(Width, Height);
  }
  TimedWindow window(*display);
  Platform::MainLoop loop(window);
  Engine::Scene scene;
  const auto camera = *Platform::CameraSelection::Parse(Camera);
  std::optional<Vantori::Scene::AppScene> app;
  std::optional<Vantori::Scene::LiveViewScene> liveView;
  if (route == Route::Screens) {
    app.emplace(scene, camera, Platform::CameraPacing::Live, Platform::AudioInput::Tone);
  } else {
    liveView.emplace(scene, camera, Platform::CameraPacing::Live, Vantori::Scene::AppScene::SolveyEffect(),
                     Platform::AudioInput::Tone);
    scene.CreateObject("Record Demo").AddComponent<Vantori::Scene::RecordDemo>().SetDuration(TakeSeconds);
    liveView->StartCamera();
  }
  TakeDriver driver(scene, user, window, route);
  loop.SetFrameHooks([&] { driver.Frame(); }, nullptr);
  for (auto _ : state) {
    loop.Run(scene);
    state.SetIterationTime(Percentile(window.Work(), 0.5));
  }
  if (!driver.Finished() || window.Intervals().empty()) {
    state.SkipWithError("the take did not finish");
    return;
  }
  // The last frame is told apart: it hands the finished file to the review, which opens it in the player.
  const std::vector<double>& work = window.Work();
  const std::vector<double> during(work.begin(), work.end() - 1);
  const double period = 1.0 / Engine::Application::TargetFrameRate();
  const auto late = std::count_if(window.Intervals().begin(), window.Intervals().end(),
                                  [&](double interval) { return interval > 1.5 * period; });
  state.counters["fps"] = static_cast<double>(window.Intervals().size()) / window.CountedSeconds();
  state.counters["frames"] = static_cast<double>(work.size());
  state.counters["lateFrames"] = static_cast<double>(late);
  state.counters["droppedPictures"] = driver.Dropped();
  state.counters["workP95Ms"] = Percentile(during, 0.95) * 1e3;
  state.counters["workMaxMs"] = Percentile(during, 1.0) * 1e3;
  state.counters["reviewOpenMs"] = work.back() * 1e3;
  state.counters["busyCores"] = window.CpuSeconds() / window.CountedSeconds();
  state.counters["threads"] = Engine::RowPool::Concurrency();
}

const bool registered = [] {
  struct Named {
    const char* name;
    Route route;
    Output output;
  };
  for (const Named& run : {Named{"TakeFrameRate/Screens/OffScreen", Route::Screens, Output::OffScreen},
                           Named{"TakeFrameRate/Screens/Window", Route::Screens, Output::Window},
                           Named{"TakeFrameRate/RecordDemo/OffScreen", Route::RecordDemo, Output::OffScreen},
                           Named{"TakeFrameRate/RecordDemo/Window", Route::RecordDemo, Output::Window}}) {
    benchmark::RegisterBenchmark(run.name, TakeFrameRate, run.route, run.output)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
  }
  return true;
}();

}  // namespace
