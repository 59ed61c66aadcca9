#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/Common/Scripts/Constants.h"
#include "app/Common/Scripts/Managers/RecordingManager.h"
#include "app/Common/Scripts/UI/PostRecordingPanel.h"
#include "app/Common/Scripts/UI/UiConstants.h"
#include "app/Scene/AppScene.h"
#include "bench/ReturningUser.h"
#include "engine/core/Input.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RowPool.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "platform/camera/CameraSelection.h"
#include "platform/media/MediaAsset.h"
#include "platform/player/MediaPlayer.h"
#include "platform/player/PlayerShaders.h"
#include "platform/player/PlayerTextureResolver.h"
#include "platform/recorder/Recorder.h"
#include "platform/window/HeadlessWindow.h"
#include "platform/window/MainLoop.h"
#include "platform/window/WindowBackend.h"
#include "tools/solvey/scenario/ObjectPath.h"
#include "tools/solvey/scenario/ScenarioPointer.h"

// What a user waits for around the review of a take. A take of TakeSeconds at 1080×1920 is recorded
// through the screens (the main screen's shutter, the record button, the record button again to stop
// it), then: the time from the stop press to the take's first frame on the review screen, with the
// longest main-loop frame meanwhile (the finished take is opened on the main thread); the time from a
// step of the user's finger along the time slider to that frame on screen, over drags begun while the
// video plays and while it is paused (the slider pauses it while held, so the steps themselves run
// paused in both); and the time from the save button to the take whole in the album and the saving
// card gone. The app runs as a user has it: on the wall clock, paced to its frame rate, the camera
// live, frames painted off-screen. Each iteration is one whole session of about 45 s; the time shown
// is the stop press to the first frame.
namespace {

using Vantori::Common::UiConstants;
using Clock = std::chrono::steady_clock;

constexpr int Width = 1080;
constexpr int Height = 1920;
constexpr const char* Camera = "synthetic:1080x1920";
constexpr double TakeSeconds = 20.0;
// Each drag: a press, then this many steps along the slider.
constexpr int DragSteps = 10;
constexpr int Drags = 4;
// The share of the slider one drag covers, from one end towards the other.
constexpr float DragSpan = 0.8f;
// A user looks at a screen this long before pressing, and at a frame this long before the next step.
constexpr double LookSeconds = 1.0;
constexpr double StepPauseSeconds = 0.1;
// Far beyond any wait here, so only a stuck app reaches it.
constexpr double GiveUpSeconds = 30.0;

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
  return values[index];
}

// An off-screen surface run like a display: on the wall clock, paced to the app's frame rate.
class PacedWindow : public Platform::WindowBackend {
 public:
  PacedWindow(int width, int height) : inner_(width, height) {}
  void PumpEvents() override { inner_.PumpEvents(); }
  Engine::PaintSurface& Surface() override { return inner_.Surface(); }
  void Present() override { inner_.Present(); }
  bool IsRealTime() const override { return true; }

 private:
  Platform::HeadlessWindow inner_;
};

struct ReviewFigures {
  double stopToFirstFrame = 0.0;      // the stop press to the first frame painted on the review screen
  double finishedToFirstFrame = 0.0;  // from the frame that hears the file is finished
  double longestFrame = 0.0;          // the longest frame's work (tick and paint) in between
  double openFrame = 0.0;             // the work of the frame that opens the finished take
  double save = 0.0;                  // the save press to the album's answer, the file whole in it
  double savedAlertGone = 0.0;        // to the saving card gone, which stays 0.5 s past the answer
  std::vector<double> scrubPlaying;
  std::vector<double> scrubPaused;
  double dropped = 0.0;
};

// The whole app for one session, driven frame by frame as a user would: taps and drags into
// Engine::Input between frames, each frame timed from its tick to the end of its paint.
class ReviewSession {
 public:
  ReviewSession() {
    Platform::PlayerShaders::Register();
    // No limit on the take's length: the stop press ends it, so the wait is timed from a known moment.
    Engine::Preferences::SetInt(Vantori::Common::Constants::DurationKey, 0);
    app_.emplace(scene_, *Platform::CameraSelection::Parse(Camera), Platform::CameraPacing::Live,
                 Platform::AudioInput::Tone);
    loop_.SetFrameHooks([this] { frameStart_ = Clock::now(); },
                        [this](const Engine::PaintSurface&) { frameEnd_ = Clock::now(); });
  }
  ReviewSession(const ReviewSession&) = delete;
  ReviewSession& operator=(const ReviewSession&) = delete;

  // Empty when the session ran to its end, else what went wrong.
  std::string Run(ReviewFigures& figures) {
    if (!RunUntil([&] { return Shown(UiConstants::MainPanelName); })) return "no main screen";
    RunFor(LookSeconds);
    if (!Tap("Pre Record Button")) return problem_;
    if (!RunUntil([&] { return Shown(UiConstants::RecordingPanelName); })) return "no recording screen";
    RunFor(LookSeconds);
    if (!Tap("Record Button")) return problem_;
    if (!RunUntil([&] { return user_.Logged("[Recorder] Recording started"); })) return "no take";
    RunFor(TakeSeconds);
    if (!Review(figures) || !Scrub(true, figures.scrubPlaying) || !Scrub(false, figures.scrubPaused) ||
        !Save(figures)) {
      return problem_;
    }
    return {};
  }

 private:
  bool Fail(std::string problem) {
    if (problem_.empty()) problem_ = std::move(problem);
    return false;
  }

  // One frame of the main loop, paced.
  void Frame() {
    loop_.SetFrameLimit(loop_.FramesRun() + 1);
    loop_.Run(scene_);
  }
  double FrameWork() const { return Seconds(frameEnd_ - frameStart_); }
  bool RunUntil(const std::function<bool()>& done, double seconds = GiveUpSeconds) {
    const auto end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (Clock::now() < end) {
      Frame();
      if (done()) return true;
    }
    return false;
  }
  void RunFor(double seconds) {
    RunUntil([] { return false; }, seconds);
  }

  bool Shown(const std::string& panel) const { return ReturningUser::IsShown(scene_, panel); }
  Engine::SceneObject* Object(const std::string& path) {
    const Scenarios::ObjectPath::Found found = Scenarios::ObjectPath::Find(scene_, path);
    if (!found.object) Fail(path + ": " + found.problem);
    return found.object;
  }
  template <class T>
  T* Part(const std::string& path) {
    Engine::SceneObject* object = Object(path);
    T* part = object ? object->GetComponent<T>() : nullptr;
    if (object && !part) Fail(path + " is not what it should be");
    return part;
  }

  // Presses the object's middle and lets go a frame later; a button acts in the second frame, which
  // has then just run.
  bool Tap(const std::string& path) {
    Engine::SceneObject* object = Object(path);
    if (!object) return false;
    const std::optional<Engine::Vector2> centre = Scenarios::ScenarioPointer::Centre(*object);
    if (!centre) return Fail(path + " has no place on the screen");
    Engine::Input::SetPointerPosition(*centre);
    Engine::Input::SetPointerPressed(true);
    Frame();
    Engine::Input::SetPointerPressed(false);
    Frame();
    return true;
  }

  // The review screen is up with the take's frame in its picture: the preview shows the texture the
  // player's frames are drawn into, and that holds the player's frame (compared by its middle row).
  bool PlayerFrameOnScreen() {
    if (!Shown(UiConstants::PostRecordingPanelName)) return false;
    const Platform::MediaPlayer* player = app_->LiveView().TakePlayer();
    const Engine::Texture2D* frame = player ? player->GetTexture() : nullptr;
    const Engine::RenderTexture* target = resolver_ ? resolver_->ExternalTexture() : nullptr;
    if (!frame || !target || preview_->GetTexture() != target || frame->Width() != target->Width() ||
        frame->Height() != target->Height()) {
      return false;
    }
    const std::size_t row = static_cast<std::size_t>(frame->Width()) * 4;
    const std::size_t middle = row * static_cast<std::size_t>(frame->Height() / 2);
    return std::memcmp(frame->Rgba().data() + middle, target->Rgba().data() + middle, row) == 0;
  }

  bool Review(ReviewFigures& figures) {
    const std::string panel = UiConstants::PostRecordingPanelName;
    preview_ = Part<Engine::RawImage>(panel + "/Preview");
    resolver_ = Part<Platform::PlayerTextureResolver>(panel);
    if (!preview_ || !resolver_ || !Tap("Record Button")) return false;
    const auto stop = frameStart_;
    std::optional<Clock::time_point> finished;
    double longest = FrameWork();
    const bool shown = RunUntil([&] {
      longest = std::max(longest, FrameWork());
      if (!finished && user_.Logged("[Recorder] Recording finished")) {
        finished = frameStart_;
        figures.openFrame = FrameWork();
      }
      return PlayerFrameOnScreen();
    });
    if (!finished) return Fail("the take did not finish");
    if (!shown) return Fail("the take's first frame did not come up");
    figures.stopToFirstFrame = Seconds(frameEnd_ - stop);
    figures.finishedToFirstFrame = Seconds(frameEnd_ - *finished);
    figures.longestFrame = longest;
    const auto* recorder = scene_.Find<Platform::Recorder>(Engine::Inactive::Include);
    figures.dropped = static_cast<double>(recorder ? recorder->DroppedFrames() : 0);
    return true;
  }

  // Runs frames until the player has shown a frame since `version` (perhaps in the frame just run),
  // and checks that it is the one the slider asked for (`frame`) and is in the preview.
  bool WaitForFrame(int frame, std::uint64_t version) {
    const Platform::MediaPlayer* player = app_->LiveView().TakePlayer();
    const auto changed = [&] { return player->GetTexture()->Version() != version; };
    if (!changed() && !RunUntil(changed)) return Fail("frame " + std::to_string(frame) + " never showed");
    if (player->CurrentFrame() != frame || !PlayerFrameOnScreen()) {
      return Fail("the slider asked for frame " + std::to_string(frame) + ", the review showed " +
                  std::to_string(player->CurrentFrame()));
    }
    return true;
  }

  // Drags along the time slider in steps, each once the step before it is on screen, as a user who
  // watches the picture; each step's time runs from the start of the frame that takes it.
  bool Scrub(bool playing, std::vector<double>& latencies) {
    Platform::MediaPlayer* player = app_->LiveView().TakePlayer();
    const std::string group = UiConstants::PostRecordingPanelName + "/Playback Portrait";
    Engine::SceneObject* track = Object(group + "/Time Slider/Track");
    if (!player || !track) return false;
    const std::array<Engine::Vector3, 4> corners =
        static_cast<Engine::RectTransform&>(track->GetTransform()).GetWorldCorners();
    const auto at = [&](float share) {
      return Engine::Vector2{corners[0].x + (corners[2].x - corners[0].x) * share,
                             (corners[0].y + corners[2].y) / 2};
    };
    for (int drag = 0; drag < Drags; ++drag) {
      if (player->IsPlaying() != playing && !Tap(group + "/Play Pause Button")) return false;
      RunFor(StepPauseSeconds);
      if (player->IsPlaying() != playing) return Fail("the video does not play or pause as asked");
      const bool forward = drag % 2 == 0;
      const float from = forward ? (1.0f - DragSpan) / 2 : (1.0f + DragSpan) / 2;
      const float step = (forward ? DragSpan : -DragSpan) / DragSteps;
      std::uint64_t version = player->GetTexture()->Version();
      Engine::Input::SetPointerPosition(at(from));
      Engine::Input::SetPointerPressed(true);
      Frame();
      if (!WaitForFrame(player->CurrentFrame(), version)) return false;
      for (int i = 1; i <= DragSteps; ++i) {
        RunFor(StepPauseSeconds);
        version = player->GetTexture()->Version();
        Engine::Input::SetPointerPosition(at(from + step * static_cast<float>(i)));
        Frame();
        const auto moved = frameStart_;
        if (!WaitForFrame(player->CurrentFrame(), version)) return false;
        latencies.push_back(Seconds(frameEnd_ - moved));
      }
      Engine::Input::SetPointerPressed(false);
      Frame();
    }
    return true;
  }

  // Saves the take from the review; the album's answer, the file in it as big as the take, and the
  // saving card gone, each timed from the frame the button acts in.
  bool Save(ReviewFigures& figures) {
    auto* recording = scene_.Find<Vantori::Common::RecordingManager>(Engine::Inactive::Include);
    Engine::SceneObject* alert = Object(UiConstants::PostRecordingPanelName + "/Saving Alert");
    if (!recording || !alert || !recording->VideoPath()) return Fail("there is no take to save");
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(*recording->VideoPath(), error);
    if (error) return Fail("the take cannot be read: " + error.message());
    std::optional<bool> saved;
    std::filesystem::path file;
    Clock::time_point answered;
    const auto answer = recording->OnMediaSaved.Add([&](bool success) {
      saved = success;
      answered = Clock::now();
    });
    const auto placed =
        Platform::MediaAsset::OnSavedToAlbum().Add([&](const std::filesystem::path& path) { file = path; });
    const bool tapped = Tap(UiConstants::PostRecordingPanelName + "/Save Button");
    const auto pressed = frameStart_;
    const bool answeredInTime = tapped && RunUntil([&] { return saved.has_value(); });
    const bool gone = answeredInTime && RunUntil([&] { return !alert->ActiveSelf(); });
    recording->OnMediaSaved.Remove(answer);
    Platform::MediaAsset::OnSavedToAlbum().Remove(placed);
    if (!tapped) return false;
    if (!answeredInTime || !*saved) return Fail("the album did not take the take");
    if (!gone) return Fail("the saving card stayed");
    if (file.empty() || std::filesystem::file_size(file, error) != bytes || error)
      return Fail("the album does not hold the whole take");
    figures.save = Seconds(answered - pressed);
    figures.savedAlertGone = Seconds(frameEnd_ - pressed);
    return true;
  }

  ReturningUser user_;
  PacedWindow window_{Width, Height};
  Platform::MainLoop loop_{window_};
  Engine::Scene scene_;
  std::optional<Vantori::Scene::AppScene> app_;
  Engine::RawImage* preview_ = nullptr;
  Platform::PlayerTextureResolver* resolver_ = nullptr;
  Clock::time_point frameStart_;
  Clock::time_point frameEnd_;
  std::string problem_;
};

void ReviewTake(benchmark::State& state) {
  ReviewFigures figures;
  for (auto _ : state) {
    figures = ReviewFigures();
    const std::string problem = ReviewSession().Run(figures);
    if (!problem.empty()) {
      state.SkipWithError(problem.c_str());
      return;
    }
    state.SetIterationTime(figures.stopToFirstFrame);
  }
  state.counters["stopToFirstFrameMs"] = figures.stopToFirstFrame * 1e3;
  state.counters["finishedToFirstFrameMs"] = figures.finishedToFirstFrame * 1e3;
  state.counters["longestFrameMs"] = figures.longestFrame * 1e3;
  state.counters["openFrameMs"] = figures.openFrame * 1e3;
  state.counters["scrubPlayingMedianMs"] = Percentile(figures.scrubPlaying, 0.5) * 1e3;
  state.counters["scrubPlayingP95Ms"] = Percentile(figures.scrubPlaying, 0.95) * 1e3;
  state.counters["scrubPausedMedianMs"] = Percentile(figures.scrubPaused, 0.5) * 1e3;
  state.counters["scrubPausedP95Ms"] = Percentile(figures.scrubPaused, 0.95) * 1e3;
  state.counters["saveMs"] = figures.save * 1e3;
  state.counters["savedAlertGoneMs"] = figures.savedAlertGone * 1e3;
  state.counters["droppedPictures"] = figures.dropped;
  state.counters["threads"] = Engine::RowPool::Concurrency();
}
BENCHMARK(ReviewTake)
    ->Name("Review/Take1080x1920/OffScreen")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace
