#include <benchmark/benchmark.h>

#include "platform/camera/synthetic/SyntheticScene.h"

namespace {

// One 1280×720 frame of the synthetic room, empty or with the person and the cloth in it.
void RenderSyntheticFrame(benchmark::State& state) {
  Platform::SyntheticScene scene(1280, 720, 1);
  Platform::CameraFrame frame;
  Platform::SyntheticShot shot;
  shot.sceneSeconds = static_cast<double>(state.range(0));
  shot.exposureGain = 0.7f;
  shot.iso = 400.0f;
  for (auto _ : state) {
    scene.Render(shot, frame);
    ++shot.frameIndex;
    benchmark::DoNotOptimize(frame.rgba.data());
  }
}
BENCHMARK(RenderSyntheticFrame)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
