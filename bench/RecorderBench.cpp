#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "platform/camera/synthetic/SyntheticScene.h"
#include "platform/recorder/Mp4FragmentWriter.h"

// How fast the recorder's worker encodes a take (conversion to yuv420p, H.264 at 5 Mbit/s, AAC, the
// fragmented file), by picture size, x264 preset and encoder threads: the preset must keep 30 fps on
// two cores with room left for the effect.
namespace {

using Frames = std::vector<std::vector<std::uint8_t>>;

// A second of the synthetic room at ISO 800 while the person walks in: motion and sensor noise.
Frames CameraPictures(BenchTiming::Size size) {
  Platform::SyntheticScene scene(size.width, size.height, 1);
  Platform::CameraFrame frame;
  Platform::SyntheticShot shot;
  shot.exposureGain = 0.7f;
  shot.iso = 800.0f;
  Frames frames;
  for (int i = 0; i < 30; ++i) {
    shot.frameIndex = i;
    shot.sceneSeconds = 5.0 + i / 30.0;
    scene.Render(shot, frame);
    frames.push_back(frame.rgba);
  }
  return frames;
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

}  // namespace
