/*
 * Times blits and a clear of 1920 × 1080 frames, with a plain memcpy as the baseline. Textures are
 * built before the timed loop, the loop repeats a single copy or blit, and throughput comes from a
 * byte count fixed per iteration. The scaling benchmark is registered during static
 * initialisation, once per available instruction set, because that list is only known at run time.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/render/Graphics.h"
#include "engine/render/KernelTargets.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace {

constexpr int FrameWidth = 1920;
constexpr int FrameHeight = 1080;
// The cast comes first so the product is computed in size_t rather than int: 1920 × 1080 × 4 =
// 8,294,400 bytes.
constexpr std::size_t FrameBytes = static_cast<std::size_t>(FrameWidth) * FrameHeight * 4;

std::unique_ptr<Engine::Texture2D> CameraFrame() {
  auto frame = std::make_unique<Engine::Texture2D>(FrameWidth, FrameHeight);
  // The fixed seed gives every benchmark the same pixels on each run, so timings stay comparable.
  std::mt19937 random(11);
  for (std::uint8_t& byte : frame->RawData()) byte = static_cast<std::uint8_t>(random());
  return frame;
}

// The yardstick for every copy below: one thread moving the same bytes.
void MemcpyFrame(benchmark::State& state) {
  const std::size_t bytes =
      static_cast<std::size_t>(state.range(0)) * static_cast<std::size_t>(state.range(1)) * 4;
  std::vector<std::uint8_t> from(bytes, 1);
  // Value-initialising writes the whole buffer here, so first-touch page faults stay out of the
  // timed loop.
  std::vector<std::uint8_t> to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    // Nothing reads the copy, so without these two barriers the compiler could drop the memcpy.
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(MemcpyFrame)->Args({FrameWidth, FrameHeight})->Args({1280, 720})->Unit(benchmark::kMicrosecond);

// A camera frame drawn plainly into an output texture of its own size and format.
void PlainBlitRgba8(benchmark::State& state) {
  const auto frame = CameraFrame();
  Engine::RenderTexture target(FrameWidth, FrameHeight);
  target.Create();
  for (auto _ : state) {
    Engine::Graphics::Blit(frame.get(), &target);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FrameBytes));
}
// Wall time is measured because the calling thread's CPU time would miss work done on other
// threads.
BENCHMARK(PlainBlitRgba8)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same frame into a float target, as the effect keeps its reference picture.
void WideningBlitToFloat(benchmark::State& state) {
  const auto frame = CameraFrame();
  Engine::RenderTexture target(FrameWidth, FrameHeight, Engine::RenderTextureFormat::ARGBFloat);
  target.Create();
  for (auto _ : state) {
    Engine::Graphics::Blit(frame.get(), &target);
    benchmark::ClobberMemory();
  }
  // Counts the 8-bit source only, not the 16 bytes per pixel of the float target.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FrameBytes));
}
BENCHMARK(WideningBlitToFloat)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A bilinear scale of the frame to width × height (args), with the kernels pinned to one instruction set.
void ScaledBlitRgba8(benchmark::State& state, std::string target) {
  // Selected before any blit; on failure the return skips the timed loop, as SkipWithError does
  // not leave the function itself.
  if (!Engine::KernelTargets::Use(target)) {
    state.SkipWithError("instruction set not available");
    return;
  }
  const auto frame = CameraFrame();
  Engine::RenderTexture scaled(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  scaled.Create();
  for (auto _ : state) {
    Engine::Graphics::Blit(frame.get(), &scaled);
    benchmark::ClobberMemory();
  }
  // Undoes the pinning so that later benchmarks do not inherit this instruction set.
  Engine::KernelTargets::Reset();
  // Counts source bytes, so both output sizes report the same 8,294,400 bytes per iteration.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FrameBytes));
}

void ClearFloatFrame(benchmark::State& state) {
  Engine::RenderTexture target(FrameWidth, FrameHeight, Engine::RenderTextureFormat::ARGBFloat);
  target.Create();
  Engine::Material clear(Engine::Shader::Find("Hidden/Clear"));
  clear.SetColor("_Color", {0.1f, 0.2f, 0.3f, 1.0f});
  for (auto _ : state) {
    Engine::Graphics::Blit(nullptr, &target, &clear);
    benchmark::ClobberMemory();
  }
  // Four float channels take 16 bytes a pixel, hence FrameBytes × 4 = 33,177,600 bytes written.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FrameBytes * 4));
}
BENCHMARK(ClearFloatFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

const bool registered = [] {
  for (const std::string& target : Engine::KernelTargets::Available()) {
    benchmark::RegisterBenchmark(("ScaledBlitRgba8/" + target).c_str(), ScaledBlitRgba8, target)
        ->Args({1280, 720})
        ->Args({2560, 1440})
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
  }
  return true;
}();

}  // namespace
