#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchTiming.h"
#include "engine/core/AsyncOp.h"
#include "engine/core/ChildProcess.h"
#include "engine/core/FaultMessage.h"
#include "engine/core/Log.h"
#include "engine/core/ManualClock.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SystemClock.h"
#include "engine/core/Time.h"
#include "engine/render/RenderTexture.h"
#include "platform/camera/synthetic/SyntheticScene.h"
#include "platform/recorder/AudioManager.h"
#include "platform/recorder/Mp4FragmentWriter.h"
#include "platform/recorder/Recorder.h"

// How fast the recorder's worker encodes a take (conversion to yuv420p, H.264 at 5 Mbit/s, AAC, the
// fragmented file), by picture size, x264 preset and encoder threads: the preset must keep 30 fps on
// two cores with room left for the effect.
namespace {

using Frames = std::vector<std::vector<std::uint8_t>>;

// `count` frames of the synthetic room at 30 fps and ISO 800 while the person walks in: motion and sensor
// noise.
Frames RoomPictures(BenchTiming::Size size, int count) {
  Platform::SyntheticScene scene(size.width, size.height, 1);
  Platform::CameraFrame frame;
  Platform::SyntheticShot shot;
  shot.exposureGain = 0.7f;
  shot.iso = 800.0f;
  Frames frames;
  for (int i = 0; i < count; ++i) {
    shot.frameIndex = i;
    shot.sceneSeconds = 5.0 + i / 30.0;
    scene.Render(shot, frame);
    frames.push_back(frame.rgba);
  }
  return frames;
}

// A second of it.
Frames CameraPictures(BenchTiming::Size size) {
  return RoomPictures(size, 30);
}

// The worst case: every pixel new noise in every frame.
Frames NoisePictures(BenchTiming::Size size) {
  std::mt19937 random(7);
  Frames frames(8, std::vector<std::uint8_t>(static_cast<std::size_t>(size.width) * size.height * 4));
  for (auto& frame : frames) {
    for (auto& byte : frame) byte = static_cast<std::uint8_t>(random());
  }
  return frames;
}

void EncodeTake(benchmark::State& state, const char* preset, Frames (*pictures)(BenchTiming::Size)) {
  const BenchTiming::Size size = BenchTiming::Sizes[state.range(0)];
  const int threads = static_cast<int>(state.range(1));
  const Frames frames = pictures(size);
  Platform::TakeSettings settings;
  settings.width = settings.sourceWidth = size.width;
  settings.height = settings.sourceHeight = size.height;
  settings.preset = preset;
  settings.encoderThreads = threads;
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("solvey-recorder-bench-" + std::to_string(::getpid()) + ".partial.mp4");
  std::string error;
  std::unique_ptr<Platform::TakeWriter> writer = Platform::Mp4FragmentWriter::Open(settings, file, &error);
  if (!writer) {
    state.SkipWithError(error.c_str());
    return;
  }
  const std::vector<float> sound(static_cast<std::size_t>(settings.sampleRate / settings.frameRate), 0.1f);
  std::int64_t index = 0;
  for (auto _ : state) {
    if (!writer->WriteVideo(frames[static_cast<std::size_t>(index) % frames.size()], index, &error) ||
        !writer->WriteAudio(sound, &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    ++index;
  }
  // Past the timed loop: the flush of the encoder's last frames is not counted.
  writer->Finish(&error);
  const double seconds = static_cast<double>(index) / settings.frameRate;
  state.counters["fps"] = benchmark::Counter(static_cast<double>(index), benchmark::Counter::kIsRate);
  state.counters["Mbit/s"] =
      seconds > 0 ? static_cast<double>(std::filesystem::file_size(file)) * 8.0 / seconds / 1e6 : 0.0;
  std::filesystem::remove(file);
  state.SetLabel(BenchTiming::Label(preset, size, threads) + (threads == 0 ? " (x264's choice)" : ""));
}

void Arguments(benchmark::internal::Benchmark* bench) {
  for (int size = 0; size < 2; ++size) {
    for (const int threads : {2, 0}) bench->Args({size, threads});
  }
  bench->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
}

BENCHMARK_CAPTURE(EncodeTake, CameraSuperfast, "superfast", CameraPictures)->Apply(Arguments);
BENCHMARK_CAPTURE(EncodeTake, CameraVeryfast, "veryfast", CameraPictures)->Apply(Arguments);
BENCHMARK_CAPTURE(EncodeTake, CameraUltrafast, "ultrafast", CameraPictures)->Apply(Arguments);
BENCHMARK_CAPTURE(EncodeTake, NoiseSuperfast, "superfast", NoisePictures)->Apply(Arguments);
BENCHMARK_CAPTURE(EncodeTake, NoiseVeryfast, "veryfast", NoisePictures)->Apply(Arguments);

// The whole recorder path as a user's machine runs it: ten seconds of the camera at 1080p, copied into
// the render texture the recorder records, through the real component in a scene on a fixed 1/30 s
// clock, with the tone as its sound, x264 on two threads and the process on two cores; and the ffmpeg
// program encoding the same pictures with the same codec, preset, rate, key-frame interval and threads.
constexpr BenchTiming::Size kTakeSize{1920, 1080};
constexpr int kTakeRate = 30;
constexpr int kTakeFrames = 10 * kTakeRate;
constexpr int kTakeCores = 2;
using Seconds = std::chrono::duration<double>;

// Made once for every run of the benchmark (2.5 GB): the take then copies pictures and renders none.
const Frames& TakePictures() {
  static const Frames pictures = RoomPictures(kTakeSize, kTakeFrames);
  return pictures;
}

double ProcessCpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A value of /proc/self/status given in kB ("VmRSS", "VmHWM"), in bytes; 0 when it cannot be read.
double StatusBytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) * 1024.0;
  }
  return 0.0;
}

// Lowers the process's peak resident memory (VmHWM) to what is resident now, so the peak read later is
// the take's; false where the kernel does not allow it.
bool ResetPeakMemory() {
  const int file = ::open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
  const bool reset = file >= 0 && ::write(file, "5", 1) == 1;
  if (file >= 0) ::close(file);
  return reset;
}

// Pins every thread of the process to the first `cores` CPUs it may use: the threads and programs
// started meanwhile (the encoder's, ffmpeg) inherit the pinning. Every thread gets the CPUs the calling
// thread had back at the end.
class CorePinning {
 public:
  explicit CorePinning(int cores) {
    CPU_ZERO(&allowed_);
    if (::sched_getaffinity(0, sizeof(allowed_), &allowed_) != 0) return;
    cpu_set_t pinned;
    CPU_ZERO(&pinned);
    for (int cpu = 0; cpu < CPU_SETSIZE && static_cast<int>(cpus_.size()) < cores; ++cpu) {
      if (!CPU_ISSET(cpu, &allowed_)) continue;
      CPU_SET(cpu, &pinned);
      cpus_.push_back(cpu);
    }
    if (static_cast<int>(cpus_.size()) < cores || !SetEveryThread(pinned)) {
      SetEveryThread(allowed_);
      cpus_.clear();
    }
  }
  ~CorePinning() {
    if (!cpus_.empty()) SetEveryThread(allowed_);
  }
  CorePinning(const CorePinning&) = delete;
  CorePinning& operator=(const CorePinning&) = delete;

  // "cpus 0,1", or "not pinned".
  std::string Label() const {
    if (cpus_.empty()) return "not pinned";
    std::string label = "cpus ";
    for (std::size_t i = 0; i < cpus_.size(); ++i) label += (i ? "," : "") + std::to_string(cpus_[i]);
    return label;
  }

 private:
  static bool SetEveryThread(const cpu_set_t& cpus) {
    bool all = true;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", ignored)) {
      const pid_t thread = static_cast<pid_t>(std::stol(entry.path().filename().string()));
      // A thread that ended since the listing needs nothing.
      all = (::sched_setaffinity(thread, sizeof(cpus), &cpus) == 0 || errno == ESRCH) && all;
    }
    return all;
  }

  cpu_set_t allowed_;
  std::vector<int> cpus_;
};

// A scene on a fixed 1/30 s clock holding the tone and a recorder of a 1080p render texture, into which
// each frame copies its camera picture the way the effect draws it; the takes go into `folder`.
class RecorderScene {
 public:
  explicit RecorderScene(const std::filesystem::path& folder) : texture_(kTakeSize.width, kTakeSize.height) {
    Engine::Log::ClearSinks();  // faults reach the benchmark through the operations
    Engine::Time::SetClock(clock_);
    scene_ = std::make_unique<Engine::Scene>();
    Engine::SceneObject& object = scene_->CreateObject("Recorder");
    auto& audio = object.AddComponent<Platform::AudioManager>();
    audio.SetInput(Platform::AudioInput::Tone);
    recorder_ = &object.AddComponent<Platform::Recorder>();
    recorder_->SetCacheDirectory(folder);
    recorder_->SetInputTexture(&texture_);
    recorder_->SetResolutionMode(Platform::ResolutionMode::Custom);
    recorder_->SetCustomResolution(kTakeSize.width, kTakeSize.height);
    recorder_->SetFrameRate(kTakeRate);
    recorder_->SetAudioMode(Platform::AudioMode::AudioDevice);
    recorder_->SetAudioManager(&audio);
    recorder_->SetEncoderThreads(kTakeCores);
    recorder_->OnRecordingCompleted().Add(
        [this](std::shared_ptr<Platform::MediaAsset> asset) { saved_ = asset != nullptr; });
    texture_.Create();
  }
  ~RecorderScene() {
    scene_.reset();
    Engine::Time::SetClock(std::make_shared<Engine::SystemClock>());
    Engine::Log::ResetSinks();
  }
  RecorderScene(const RecorderScene&) = delete;
  RecorderScene& operator=(const RecorderScene&) = delete;

  Platform::Recorder& Recorder() { return *recorder_; }
  bool Saved() const { return saved_; }

  // One engine frame that shows `picture`.
  void Step(const std::vector<std::uint8_t>& picture) {
    const Engine::MutablePixelView target = texture_.Target();
    const std::size_t row = static_cast<std::size_t>(target.width) * 4;
    for (int y = 0; y < target.height; ++y) std::memcpy(target.Row(y), picture.data() + y * row, row);
    texture_.Changed();
    Tick();
  }

  // Frames a millisecond apart until `op` is done (its work runs on the worker): empty when it
  // succeeded, else why not.
  std::string Settle(const Engine::AsyncOp<>& op) {
    for (int i = 0; i < 30'000 && !op.IsDone(); ++i) {
      Tick();
      if (!op.IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!op.IsDone()) return "the recorder did not answer within 30 s";
    return op.Succeeded() ? std::string() : Engine::FaultMessage(op.Fault());
  }

 private:
  void Tick() {
    clock_->Advance(1.0 / kTakeRate);
    scene_->Tick();
  }

  std::shared_ptr<Engine::ManualClock> clock_ = std::make_shared<Engine::ManualClock>();
  Engine::RenderTexture texture_;
  std::unique_ptr<Engine::Scene> scene_;
  Platform::Recorder* recorder_ = nullptr;
  bool saved_ = false;
};

struct TakeFigures {
  double seconds = 0.0;      // from the start completing to the stop completing
  double stopSeconds = 0.0;  // from the stop request to its completion
  double cpuSeconds = 0.0;   // the process's, over `seconds`
  double peakBytes = 0.0;    // resident memory above that before the start, at its highest
  std::uint64_t dropped = 0;
  std::string error;
};

// One take of the pictures, each shown in one engine frame after the start has completed, so the file
// holds each once. Paced: a frame every 1/30 s of wall clock, as the app runs, so an encoder that falls
// behind drops pictures. Unpaced: the recorder waits for room in its queue in each frame, as in stepped
// runs, so the take runs as fast as the worker encodes and drops nothing.
TakeFigures RecordTake(const std::filesystem::path& folder, const Frames& pictures, bool paced) {
  TakeFigures figures;
  RecorderScene scene(folder);
  Platform::Recorder& recorder = scene.Recorder();
  recorder.SetWaitForEncoder(!paced);
  if (!ResetPeakMemory()) {
    figures.error = "the peak memory cannot be reset (/proc/self/clear_refs)";
    return figures;
  }
  const double residentBefore = StatusBytes("VmRSS");
  figures.error = scene.Settle(recorder.StartRecording());
  if (!figures.error.empty()) return figures;
  const auto begun = BenchTiming::Clock::now();
  const double cpuBefore = ProcessCpuSeconds();
  for (std::size_t k = 0; k < pictures.size(); ++k) {
    if (paced) {
      std::this_thread::sleep_until(begun + std::chrono::duration_cast<BenchTiming::Clock::duration>(
                                                Seconds(static_cast<double>(k + 1) / kTakeRate)));
    }
    scene.Step(pictures[k]);
  }
  const auto stopping = BenchTiming::Clock::now();
  figures.error = scene.Settle(recorder.StopRecording());
  const auto stopped = BenchTiming::Clock::now();
  if (figures.error.empty() && !scene.Saved()) figures.error = "the take was not saved";
  figures.seconds = Seconds(stopped - begun).count();
  figures.stopSeconds = Seconds(stopped - stopping).count();
  figures.cpuSeconds = ProcessCpuSeconds() - cpuBefore;
  figures.peakBytes = StatusBytes("VmHWM") - residentBefore;
  figures.dropped = recorder.DroppedFrames();
  return figures;
}

// SIGPIPE ignored while it lives: a program that exits early fails the write instead of ending us.
class IgnoreBrokenPipe {
 public:
  IgnoreBrokenPipe() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous_);
  }
  ~IgnoreBrokenPipe() { ::sigaction(SIGPIPE, &previous_, nullptr); }
  IgnoreBrokenPipe(const IgnoreBrokenPipe&) = delete;
  IgnoreBrokenPipe& operator=(const IgnoreBrokenPipe&) = delete;

 private:
  struct sigaction previous_ {};
};

bool WriteAll(int file, const std::vector<std::uint8_t>& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t written = ::write(file, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

// The seconds the ffmpeg program takes to encode the pictures into `file`, piped to it as raw RGBA,
// from the first byte written to its exit; nothing, with `error` set, when it cannot be had. Started
// without a shell, the pipe as its standard input.
std::optional<double> FfmpegSeconds(const Frames& pictures, const std::filesystem::path& file,
                                    std::string& error) {
  const std::string size = std::to_string(kTakeSize.width) + "x" + std::to_string(kTakeSize.height);
  const std::string rate = std::to_string(kTakeRate);
  const std::string threads = std::to_string(kTakeCores);
  // The input, raw pictures on the standard input; then the encoder and the file.
  // clang-format off
  const std::vector<std::string> argv = {
      "ffmpeg", "-v", "error", "-f", "rawvideo", "-pix_fmt", "rgba", "-s", size, "-r", rate, "-i", "-",
      "-c:v", "libx264", "-preset", "superfast", "-b:v", "5M", "-g", "30", "-bf", "0", "-threads", threads,
      "-pix_fmt", "yuv420p", "-f", "mp4", "-y", file.string()};
  // clang-format on
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    error = std::string("no pipe: ") + std::strerror(errno);
    return std::nullopt;
  }
  std::string reason;
  const std::optional<pid_t> started = Engine::ChildProcess::Start(argv, reason, ends[0]);
  ::close(ends[0]);
  if (!started) {
    ::close(ends[1]);
    error = reason.find(std::strerror(ENOENT)) != std::string::npos ? "ffmpeg is not installed" : reason;
    return std::nullopt;
  }
  const pid_t child = *started;
  const auto begun = BenchTiming::Clock::now();
  bool written = true;
  {
    const IgnoreBrokenPipe ignore;
    for (std::size_t k = 0; written && k < pictures.size(); ++k) written = WriteAll(ends[1], pictures[k]);
  }
  ::close(ends[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  const double seconds = Seconds(BenchTiming::Clock::now() - begun).count();
  if (!written || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error =
        "ffmpeg failed (exit status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
    return std::nullopt;
  }
  return seconds;
}

// The benchmark's time is the unpaced take's: the 300 pictures encoded flat out. Counters:
//   realtime_fps  paced take: frames / seconds from the start completing to the stop completing; 30
//                 less the stop's share when the worker keeps up
//   stop_ms       paced take: the stop request to its completion (the backlog, the encoder's flush, the
//                 finished file)
//   dropped       paced take: frames the recorder dropped because the encoder fell behind; 0 in real time
//   peak_MB       paced take: the process's peak resident memory (VmHWM, reset at the start) above that
//                 resident before the start, in 10^6 bytes
//   cpu_cores     paced take: the process's CPU time over its wall time (of the 2 cores it has)
//   fps           unpaced take: frames / seconds from the start completing to the stop completing
//   ffmpeg_fps    300 / seconds from the first byte piped to ffmpeg to its exit
//   ours/ffmpeg   fps / ffmpeg_fps
// Both throughputs include the encoder's flush and the finished file; ours also encodes the sound, and
// ffmpeg's includes its own start (the encoder's opening), which ours has done before its clock runs.
void RecorderTake1080p(benchmark::State& state) {
  // Before the pinning: the renderer's threads make the pictures on every core.
  const Frames& pictures = TakePictures();
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("solvey-recorder-take-bench-" + std::to_string(::getpid()));
  for (auto _ : state) {
    const CorePinning pinning(kTakeCores);
    state.SetLabel(BenchTiming::Label("superfast", kTakeSize, kTakeCores) + "/" + pinning.Label());
    std::filesystem::remove_all(folder);
    const TakeFigures paced = RecordTake(folder, pictures, true);
    std::filesystem::remove_all(folder);
    const TakeFigures unpaced = paced.error.empty() ? RecordTake(folder, pictures, false) : TakeFigures{};
    std::filesystem::remove_all(folder);
    if (!paced.error.empty() || !unpaced.error.empty()) {
      state.SkipWithError((paced.error + unpaced.error).c_str());
      break;
    }
    const auto frames = [](const TakeFigures& take) {
      return static_cast<double>(kTakeFrames - take.dropped);
    };
    state.SetIterationTime(unpaced.seconds);
    state.counters["realtime_fps"] = frames(paced) / paced.seconds;
    state.counters["stop_ms"] = paced.stopSeconds * 1e3;
    state.counters["dropped"] = static_cast<double>(paced.dropped);
    state.counters["peak_MB"] = paced.peakBytes / 1e6;
    state.counters["cpu_cores"] = paced.cpuSeconds / paced.seconds;
    state.counters["fps"] = frames(unpaced) / unpaced.seconds;

    std::string error;
    const std::filesystem::path file = folder.string() + "-ffmpeg.mp4";
    const std::optional<double> ffmpeg = FfmpegSeconds(pictures, file, error);
    std::filesystem::remove(file);
    if (!ffmpeg) {
      state.SkipWithError(error.c_str());
      break;
    }
    state.counters["ffmpeg_fps"] = kTakeFrames / *ffmpeg;
    state.counters["ours/ffmpeg"] = frames(unpaced) / unpaced.seconds / (kTakeFrames / *ffmpeg);
  }
}
BENCHMARK(RecorderTake1080p)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
