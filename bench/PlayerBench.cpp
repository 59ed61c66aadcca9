#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/ManualClock.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SystemClock.h"
#include "engine/core/Time.h"
#include "platform/camera/synthetic/SyntheticScene.h"
#include "platform/player/MediaPlayer.h"
#include "platform/recorder/Mp4FragmentWriter.h"
#include "platform/recorder/TakeFinisher.h"

// How fast the player decodes and shows a take the recorder made at 1080p and 30 fps (decoding,
// conversion to RGBA, the texture upload on the main thread), and how long a seek to a random frame
// takes from the call until that frame is in the texture (decoding from the key frame before it).
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFrames = 150;  // five seconds

// The take, made once for the run: the synthetic room while the person walks in, with sensor noise,
// encoded as the recorder encodes a take and finished as it finishes one.
class BenchTake {
 public:
  BenchTake()
      : folder_(std::filesystem::temp_directory_path() /
                ("solvey-player-bench-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    const std::filesystem::path fragment = folder_ / "Solvey_Bench.partial.mp4";
    Platform::TakeSettings settings;
    settings.width = settings.sourceWidth = kWidth;
    settings.height = settings.sourceHeight = kHeight;
    std::string error;
    std::unique_ptr<Platform::TakeWriter> writer =
        Platform::Mp4FragmentWriter::Open(settings, fragment, &error);
    if (!writer) throw std::runtime_error("no writer: " + error);
    Platform::SyntheticScene scene(kWidth, kHeight, 1);
    Platform::CameraFrame frame;
    Platform::SyntheticShot shot;
    shot.exposureGain = 0.7f;
    shot.iso = 800.0f;
    const std::vector<float> sound(1600, 0.0f);
    for (int i = 0; i < kFrames; ++i) {
      shot.frameIndex = i;
      shot.sceneSeconds = 5.0 + i / 30.0;
      scene.Render(shot, frame);
      if (!writer->WriteVideo(frame.rgba, i, &error) || !writer->WriteAudio(sound, &error)) {
        throw std::runtime_error("cannot write the take: " + error);
      }
    }
    if (!writer->Finish(&error)) throw std::runtime_error("cannot finish the take: " + error);
    writer.reset();
    file_ = Platform::TakeFinisher::Finish(fragment).file;
    if (file_.empty()) throw std::runtime_error("the take could not be finished");
  }
  ~BenchTake() { std::filesystem::remove_all(folder_); }
  BenchTake(const BenchTake&) = delete;
  BenchTake& operator=(const BenchTake&) = delete;

  const std::filesystem::path& File() const { return file_; }

 private:
  std::filesystem::path folder_;
  std::filesystem::path file_;
};

const std::filesystem::path& TakeFile() {
  static const BenchTake take;
  return take.File();
}

// A scene on a stepped clock holding a player that waits for its decoder, as headless runs play.
class PlayerScene {
 public:
  PlayerScene() {
    Engine::Log::ClearSinks();
    Engine::Time::SetClock(clock_);
    scene_ = std::make_unique<Engine::Scene>();
    player_ = &scene_->CreateObject("Video Player").AddComponent<Platform::MediaPlayer>();
    player_->SetWaitForDecoder(true);
    player_->SetAudioOutputEnabled(false);
    player_->Events().Add(
        [this](Platform::MediaPlayer*, Platform::MediaPlayerEventType type, Platform::MediaPlayerErrorCode) {
          finished_ = finished_ || type == Platform::MediaPlayerEventType::FinishedPlaying ||
                      type == Platform::MediaPlayerEventType::Error;
        });
  }
  ~PlayerScene() {
    scene_.reset();
    Engine::Time::SetClock(std::make_shared<Engine::SystemClock>());
    Engine::Log::ResetSinks();
  }
  PlayerScene(const PlayerScene&) = delete;
  PlayerScene& operator=(const PlayerScene&) = delete;

  Platform::MediaPlayer& Player() { return *player_; }
  void Step() {
    clock_->Advance(1.0 / 30.0);
    scene_->Tick();
  }
  // Plays the open file to its end; the frames it showed.
  int PlayThrough() {
    finished_ = false;
    int frames = 0;
    while (!finished_ && frames < 10 * kFrames) {
      Step();
      ++frames;
    }
    return frames - 1;  // the update that announced the end showed no new frame
  }

 private:
  std::shared_ptr<Engine::ManualClock> clock_ = std::make_shared<Engine::ManualClock>();
  std::unique_ptr<Engine::Scene> scene_;
  Platform::MediaPlayer* player_ = nullptr;
  bool finished_ = false;
};

void BM_PlayerDecodeAndDisplay1080p(benchmark::State& state) {
  const std::filesystem::path& file = TakeFile();
  PlayerScene scene;
  std::int64_t frames = 0;
  for (auto _ : state) {
    if (!scene.Player().OpenMedia(file.string(), true)) {
      state.SkipWithError("the take does not open");
      return;
    }
    frames += scene.PlayThrough();
  }
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  // Seconds of video shown per second of wall time: above 1 the player keeps up with a live clock.
  state.counters["x_real_time"] =
      benchmark::Counter(static_cast<double>(frames) / 30.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayerDecodeAndDisplay1080p)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

void BM_PlayerSeekLatency1080p(benchmark::State& state) {
  const std::filesystem::path& file = TakeFile();
  PlayerScene scene;
  if (!scene.Player().OpenMedia(file.string(), false)) {
    state.SkipWithError("the take does not open");
    return;
  }
  scene.Step();
  std::mt19937 random(11);
  std::uniform_int_distribution<int> frame(0, scene.Player().HighestFrame());
  std::vector<double> seconds;
  for (auto _ : state) {
    const int asked = frame(random);
    const auto start = std::chrono::steady_clock::now();
    scene.Player().SeekToFrame(asked);
    scene.Step();
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (scene.Player().CurrentFrame() != asked) {
      state.SkipWithError("the seek showed another frame");
      return;
    }
  }
  state.counters["median_ms"] = Percentile(seconds, 0.5) * 1e3;
  state.counters["p95_ms"] = Percentile(seconds, 0.95) * 1e3;
}
BENCHMARK(BM_PlayerSeekLatency1080p)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

}  // namespace
