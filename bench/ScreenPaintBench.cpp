#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/Common/Scripts/Managers/DeviceCameraManager.h"
#include "app/Common/Scripts/Managers/RecordingManager.h"
#include "app/Common/Scripts/PostProcessing/PostProcessingModule.h"
#include "app/Common/Scripts/UI/RecordingPanel.h"
#include "app/Common/Scripts/UI/UiConstants.h"
#include "app/Scene/AppScene.h"
#include "app/Scene/LiveViewScene.h"
#include "app/_Solvey/Scripts/SolveyControlBarPanel.h"
#include "bench/ReturningUser.h"
#include "engine/core/ManualClock.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/RowPool.h"
#include "engine/ui/ScenePainter.h"
#include "platform/camera/CameraSelection.h"
#include "platform/recorder/Recorder.h"
#include "platform/window/HeadlessWindow.h"

// What the app's screens add to a frame: the live picture alone (the camera view without any panel)
// against the main screen and the recording screen over it, each frame a step of the fixed clock, the
// scene's tick and the paint into a 1080×1920 surface, as `solvey --headless` runs them. The camera is
// the synthetic one the app picks for a portrait screen, rendered on the main thread in every frame.
namespace {

using Vantori::Common::UiConstants;

constexpr int Width = 1080;
constexpr int Height = 1920;
constexpr double FrameSeconds = 1.0 / 30.0;
constexpr const char* Camera = "synthetic:720x1280";

enum class Screen { LivePicture, LivePictureEffect, MainScreen, RecordingScreen, RecordingTake };

// The app off-screen, frame by frame on the fixed clock.
class ScreenRun {
 public:
  ScreenRun() { Engine::Time::SetClock(clock_); }
  ~ScreenRun() {
    app_.reset();
    liveView_.reset();
    scene_.reset();
  }
  ScreenRun(const ScreenRun&) = delete;
  ScreenRun& operator=(const ScreenRun&) = delete;

  // Null when the screen was not reached, else the reason.
  std::optional<std::string> Reach(Screen screen) {
    const auto camera = *Platform::CameraSelection::Parse(Camera);
    if (screen == Screen::LivePicture || screen == Screen::LivePictureEffect) {
      liveView_.emplace(*scene_, camera, Platform::CameraPacing::Stepped,
                        Vantori::Scene::AppScene::SolveyEffect(), Platform::AudioInput::Tone);
      liveView_->StartCamera();
      auto* device = liveView_->Camera();
      if (!RunUntil([&] { return device->OutputTexture() != nullptr; }, 5.0)) return "no live picture";
      if (screen == Screen::LivePictureEffect) {
        device->PrepareEffectWithReferenceImage();
        device->EnableEffect();
      }
      RunFor(1.0);
      return EffectCheck(screen == Screen::LivePictureEffect);
    }
    app_.emplace(*scene_, camera, Platform::CameraPacing::Stepped, Platform::AudioInput::Tone);
    if (!RunUntil([&] { return ReturningUser::IsShown(*scene_, UiConstants::MainPanelName); }, 15.0))
      return "no main screen";
    // The panels' entrances have ended.
    RunFor(1.0);
    if (screen == Screen::MainScreen) return EffectCheck(false);

    // The shutter on the main screen: the reference image is taken and the recording screen comes up.
    scene_->Find<Vantori::Solvey::SolveyControlBarPanel>(Engine::Inactive::Include)->OnPreRecordButtonClick();
    if (!RunUntil([&] { return ReturningUser::IsShown(*scene_, UiConstants::RecordingPanelName); }, 2.0))
      return "no recording screen";
    RunFor(1.0);
    if (screen == Screen::RecordingScreen) return EffectCheck(true);

    // A take long enough for any benchmark run, started by the record button, past its countdown.
    auto* recording = scene_->Find<Vantori::Common::RecordingManager>(Engine::Inactive::Include);
    recording->SetRecordingDuration(60);
    scene_->Find<Vantori::Common::RecordingPanel>(Engine::Inactive::Include)->OnRecordButtonClick();
    auto* recorder = scene_->Find<Platform::Recorder>(Engine::Inactive::Include);
    if (!RunUntil([&] { return user_.Logged("[Recorder] Recording started"); }, 10.0)) return "no take";
    RunFor(1.0);
    if (recorder->Status() != Platform::RecorderStatus::Recording) return "the take ended";
    return EffectCheck(true);
  }

  // One frame of the app.
  void Frame() {
    clock_->Advance(FrameSeconds);
    const auto start = Clock::now();
    scene_->Tick();
    const auto ticked = Clock::now();
    painter_.Paint(*scene_, window_.Surface());
    tickSeconds_ += std::chrono::duration<double>(ticked - start).count();
    paintSeconds_ += std::chrono::duration<double>(Clock::now() - ticked).count();
  }

  void ResetTimes() { tickSeconds_ = paintSeconds_ = 0.0; }
  double TickSeconds() const { return tickSeconds_; }
  double PaintSeconds() const { return paintSeconds_; }

 private:
  using Clock = std::chrono::steady_clock;

  bool RunUntil(const std::function<bool()>& done, double seconds) {
    for (double left = seconds; left > 0.0; left -= FrameSeconds) {
      Frame();
      if (done()) return true;
    }
    return false;
  }
  void RunFor(double seconds) {
    RunUntil([] { return false; }, seconds);
  }

  std::optional<std::string> EffectCheck(bool enabled) const {
    auto* camera = scene_->Find<Vantori::Common::DeviceCameraManager>(Engine::Inactive::Include);
    auto* module = camera ? camera->PostProcessingModule() : nullptr;
    if (!module || module->IsEnabled() != enabled) return "the effect is not as the screen has it";
    if (enabled && !camera->IsReferenceImageAlreadyProvided()) return "no reference image";
    return std::nullopt;
  }

  ReturningUser user_;
  std::shared_ptr<Engine::ManualClock> clock_ = std::make_shared<Engine::ManualClock>();
  Platform::HeadlessWindow window_{Width, Height};
  std::unique_ptr<Engine::Scene> scene_ = std::make_unique<Engine::Scene>();
  std::optional<Vantori::Scene::LiveViewScene> liveView_;
  std::optional<Vantori::Scene::AppScene> app_;
  Engine::ScenePainter painter_;
  double tickSeconds_ = 0.0;
  double paintSeconds_ = 0.0;
};

// The take waits for room in the encoder's queue as a stepped run does, so its frame is the take's
// period on these cores: the screen's frame with the encoder working alongside.
void ScreenFrame(benchmark::State& state, Screen screen) {
  ScreenRun run;
  if (const auto problem = run.Reach(screen)) {
    state.SkipWithError(problem->c_str());
    return;
  }
  run.ResetTimes();
  for (auto _ : state) run.Frame();
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["tickMs"] = run.TickSeconds() * 1e3 / iterations;
  state.counters["paintMs"] = run.PaintSeconds() * 1e3 / iterations;
  state.counters["threads"] = Engine::RowPool::Concurrency();
}

void Arguments(benchmark::internal::Benchmark* bench) {
  bench->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
}

BENCHMARK_CAPTURE(ScreenFrame, LivePicture, Screen::LivePicture)->Apply(Arguments);
BENCHMARK_CAPTURE(ScreenFrame, LivePictureEffect, Screen::LivePictureEffect)->Apply(Arguments);
BENCHMARK_CAPTURE(ScreenFrame, MainScreen, Screen::MainScreen)->Apply(Arguments);
BENCHMARK_CAPTURE(ScreenFrame, RecordingScreen, Screen::RecordingScreen)->Apply(Arguments);
BENCHMARK_CAPTURE(ScreenFrame, RecordingTake, Screen::RecordingTake)->Apply(Arguments);

}  // namespace
