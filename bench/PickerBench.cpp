/*
 * Starts the whole app in a headless window, opens the background picker through its toggle and
 * reports the frame times as counters. PickerOpening gets a picture folder from UserFolder, builds
 * a PickerRun on it and drives that run frame by frame through RunUntil: to the main screen,
 * through the opening frame and the entrance, until the user's pictures are in, and then for one
 * more second. Two clocks are at work: the app sees a manual clock that moves 1/30 s a frame,
 * while every measurement is taken on the steady clock.
 */
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/Common/Scripts/UI/BackgroundPictureFolder.h"
#include "app/Common/Scripts/UI/BackgroundSelectionPanel.h"
#include "app/Common/Scripts/UI/UiConstants.h"
#include "app/Scene/AppScene.h"
#include "bench/ReturningUser.h"
#include "engine/core/ManualClock.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/ScenePainter.h"
#include "engine/ui/Toggle.h"
#include "platform/camera/CameraSelection.h"
#include "platform/window/HeadlessWindow.h"

// The background picker in the app at 1080×1920, each frame a step of the fixed clock with its tick and
// paint: the frame that opens it and the frames until its entrance has ended, with the built-in
// pictures only and with a folder of the user's own (12-megapixel phone photos). The user's pictures
// are read from the app's start; measured are the wall time until the last one has its toggle, and the
// frames of the open picker while they arrive against those after.
namespace {

using Clock = std::chrono::steady_clock;
using Vantori::Common::UI::BackgroundSelectionPanel;

constexpr int Width = 1080;
constexpr int Height = 1920;
constexpr double FrameSeconds = 1.0 / 30.0;
constexpr int PhotoWidth = 4032;
constexpr int PhotoHeight = 3024;

double Ms(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// `count` user pictures, hard links to one photo-like JPEG (noise over gradients, so it does not
// compress to nothing), made once for the process.
std::filesystem::path UserFolder(int count) {
  // The name holds the count and no process id, so a later process finds the folder and reuses it.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("solvey-bench-backgrounds-" + std::to_string(count));
  const std::filesystem::path photo = folder / "photo_0000.jpg";
  // The links are made in ascending order, so the last name stands for a full folder: for 200
  // pictures that is photo_199.jpg, beside photo_0000.jpg and photo_1.jpg onwards.
  if (std::filesystem::exists(folder / ("photo_" + std::to_string(count - 1) + ".jpg"))) return folder;
  std::filesystem::create_directories(folder);
  std::vector<unsigned char> rgb(static_cast<std::size_t>(PhotoWidth) * PhotoHeight * 3);
  std::minstd_rand noise(7);
  // The sum wraps at 256, which repeats the gradients across the picture. At x = 4031, y = 3023
  // and c = 2 it is 604 + 201 = 805 before the noise, stored as 37; the noise adds 0 to 23.
  for (int y = 0; y < PhotoHeight; ++y)
    for (int x = 0; x < PhotoWidth; ++x)
      for (int c = 0; c < 3; ++c)
        rgb[(static_cast<std::size_t>(y) * PhotoWidth + x) * 3 + c] =
            static_cast<unsigned char>((x * (c + 1) / 20 + y / 15 + static_cast<int>(noise() % 24)) & 0xff);
  tjhandle handle = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  // With a null buffer TurboJPEG allocates the output itself, hence tjFree once the file is
  // written.
  tjCompress2(handle, rgb.data(), PhotoWidth, PhotoWidth * 3, PhotoHeight, TJPF_RGB, &jpeg, &size, TJSAMP_420,
              90, 0);
  std::ofstream(photo, std::ios::binary)
      .write(reinterpret_cast<const char*>(jpeg), static_cast<std::streamsize>(size));
  tjFree(jpeg);
  tjDestroy(handle);
  // All names share one file's data, so 200 pictures take the disk space of one. A name left by an
  // interrupted run makes its link fail, which is ignored.
  for (int i = 1; i < count; ++i) {
    std::error_code ignored;
    std::filesystem::create_hard_link(photo, folder / ("photo_" + std::to_string(i) + ".jpg"), ignored);
  }
  return folder;
}

// One start of the app, from construction to teardown. The picture location and the clock are
// process-wide, so two runs must not overlap.
class PickerRun {
 public:
  explicit PickerRun(std::optional<std::filesystem::path> userFolder) {
    // Location and clock are set before the app is built, because it begins reading the pictures
    // as it starts.
    Vantori::Common::UI::BackgroundPictureFolder::SetLocation(userFolder.value_or(std::filesystem::path()));
    Engine::Time::SetClock(clock_);
    started_ = Clock::now();
    app_.emplace(*scene_, *Platform::CameraSelection::Parse("synthetic:720x1280"),
                 Platform::CameraPacing::Stepped, Platform::AudioInput::Tone);
    created_ = Clock::now();
    // Null when the scene has no picker; the caller must check.
    picker_ = scene_->Find<BackgroundSelectionPanel>(Engine::Inactive::Include);
  }
  ~PickerRun() {
    // The app was built on a reference to the scene, so it goes first. The location is reset once
    // both are gone.
    app_.reset();
    scene_.reset();
    Vantori::Common::UI::BackgroundPictureFolder::SetLocation(std::nullopt);
  }

  // The tick and paint of one frame.
  Clock::duration Frame() {
    clock_->Advance(FrameSeconds);
    const auto start = Clock::now();
    scene_->Tick();
    painter_.Paint(*scene_, window_.Surface());
    return Clock::now() - start;
  }
  // Runs frames until `done` holds, or returns false after `seconds` of the app's clock, not of
  // wall time: 15.0 allows about 450 frames, however long each takes. The test comes after the
  // frame, so at least one frame runs even if `done` held before.
  bool RunUntil(const std::function<bool()>& done, double seconds, std::vector<double>* frames = nullptr) {
    for (double left = seconds; left > 0.0; left -= FrameSeconds) {
      const double ms = Ms(Frame());
      if (frames) frames->push_back(ms);
      if (done()) return true;
    }
    return false;
  }

  Engine::Scene& Scene() { return *scene_; }
  BackgroundSelectionPanel* Picker() const { return picker_; }
  double CreationMs() const { return Ms(created_ - started_); }
  Clock::time_point Started() const { return started_; }

 private:
  ReturningUser user_;
  std::shared_ptr<Engine::ManualClock> clock_ = std::make_shared<Engine::ManualClock>();
  Platform::HeadlessWindow window_{Width, Height};
  std::unique_ptr<Engine::Scene> scene_ = std::make_unique<Engine::Scene>();
  // Optional, so that the constructor's body can build it after the location and the clock are
  // set.
  std::optional<Vantori::Scene::AppScene> app_;
  Engine::ScenePainter painter_;
  BackgroundSelectionPanel* picker_ = nullptr;
  Clock::time_point started_;
  Clock::time_point created_;
};

// The process's resident memory, in megabytes.
double ResidentMb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // The value follows the six characters of the key and is in kB: 524288 gives 512. The number
    // parser skips the blanks before it and stops at the unit.
    if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0.0;
}

// Takes a copy because nth_element reorders it. For an even count it returns the upper of the two
// middle values: 3 for 1, 2, 3, 4.
double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
  return values[values.size() / 2];
}

void PickerOpening(benchmark::State& state) {
  const int userPictures = static_cast<int>(state.range(0));
  const std::optional<std::filesystem::path> folder =
      userPictures > 0 ? std::optional(UserFolder(userPictures)) : std::nullopt;
  for (auto _ : state) {
    PickerRun run(folder);
    if (!run.Picker()) {
      state.SkipWithError("no picker");
      return;
    }
    std::vector<double> loading;
    Clock::time_point loaded{};
    // Stamps the first call that finds the loading finished and keeps that time afterwards; the
    // zero time point means "not yet".
    const auto allLoaded = [&] {
      if (loaded == Clock::time_point{} && !run.Picker()->IsLoadingUserImages()) loaded = Clock::now();
      return loaded != Clock::time_point{};
    };
    if (!run.RunUntil(
            [&] {
              // Called for its stamp alone: pictures that are all in before the main screen shows
              // would otherwise be timed too late.
              allLoaded();
              return ReturningUser::IsShown(run.Scene(), Vantori::Common::UiConstants::MainPanelName);
            },
            15.0)) {
      state.SkipWithError("no main screen");
      return;
    }
    // Opened as the background button does, while the user's pictures may still be arriving.
    Engine::SceneObject* button = run.Scene().FindObject("Background Button", Engine::Inactive::Include);
    if (!button || !button->GetComponent<Engine::Toggle>()) {
      state.SkipWithError("no background button");
      return;
    }
    button->GetComponent<Engine::Toggle>()->SetIsOn(true);
    // Frame() starts its own timer, so this covers the tick and paint that follow the switch, not
    // the SetIsOn call itself.
    const Clock::duration opening = run.Frame();
    std::vector<double> entrance;
    // The limit is about 60 frames; an entranceFrames near that means the entrance did not end in
    // time.
    run.RunUntil([&] { return run.Picker()->IsShown(); }, 2.0, &entrance);
    std::vector<double> shown;
    // Runs one frame even when everything is loaded already, so loadingFrames is then 1, not 0.
    run.RunUntil([&] { return allLoaded(); }, 120.0, &loading);
    // The condition never holds, so this collects a full second, about 30 frames, as the baseline
    // for the loading frames.
    run.RunUntil([] { return false; }, 1.0, &shown);
    const auto longest = [](const std::vector<double>& frames) {
      return frames.empty() ? 0.0 : *std::max_element(frames.begin(), frames.end());
    };
    state.SetIterationTime(Ms(opening) / 1e3);
    state.counters["createMs"] = run.CreationMs();
    state.counters["openFrameMs"] = Ms(opening);
    state.counters["entranceFrames"] = static_cast<double>(entrance.size());
    state.counters["entranceMaxMs"] = longest(entrance);
    state.counters["shownFrameMs"] = Median(shown);
    state.counters["shownLongestMs"] = longest(shown);
    state.counters["toggles"] = static_cast<double>(run.Picker()->Images().size() + 1);
    state.counters["allLoadedS"] =
        userPictures > 0 ? std::chrono::duration<double>(loaded - run.Started()).count() : 0.0;
    state.counters["loadingMedianMs"] = Median(loading);
    state.counters["loadingFrames"] = static_cast<double>(loading.size());
    state.counters["loadingLongestMs"] = longest(loading);
    state.counters["residentMb"] = ResidentMb();
  }
}

// Manual time makes the opening frame the reported time, leaving out the app's start and the
// waits. The counters are assigned, not summed, which suits the single iteration.
BENCHMARK(PickerOpening)->Arg(0)->Arg(200)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
