/*
 * Times the two-pass Gaussian blur, both as single passes and as a whole frame, over several
 * picture sizes and thread counts. A static initializer registers the shaders and then the
 * benchmarks before main runs. Each benchmark first limits the renderer's threads, builds its
 * textures and materials, measures a memcpy or our own blur as the yardstick, and only then enters
 * the timed loop. The ratio of the two times goes out as a counter. With OpenCV built in, its blur
 * is run as a peer.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#ifdef SOLVEY_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include "app/Common/Scripts/PostProcessing/TwoPassGaussianBlurShader.h"
#include "bench/BenchTiming.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RowPool.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace {

using namespace BenchTiming;
using Engine::RenderTextureFormat;
using Engine::TextureFormat;
using Vantori::Common::Postprocessing::TwoPassGaussianBlurShader;

constexpr float Sigma = 4.0f;

std::unique_ptr<Engine::Texture2D> Noise(Size size, TextureFormat format) {
  auto texture = std::make_unique<Engine::Texture2D>(size.width, size.height, format);
  std::mt19937 random(5);
  std::span<std::uint8_t> raw = texture->RawData();
  // Float channels get one of 256 steps from 0 to 1, the values an 8-bit channel can hold, instead
  // of random bits that could form NaN or huge numbers. The bytes are copied in because the
  // texture exposes its storage as bytes.
  if (format == TextureFormat::RGBAFloat) {
    for (std::size_t i = 0; i < raw.size(); i += sizeof(float)) {
      const float value = static_cast<float>(random() % 256) / 255.0f;
      std::memcpy(raw.data() + i, &value, sizeof value);
    }
  } else {
    for (std::uint8_t& byte : raw) byte = static_cast<std::uint8_t>(random());
  }
  return texture;
}

// One blur pass as the effect draws it; "xMemcpy" is its time over that of a memcpy moving as many
// bytes as it reads and writes.
struct Pass {
  const char* name;
  const char* shader;
  TextureFormat from;
  RenderTextureFormat to;
};
constexpr Pass Passes[] = {
    {"GaussianBlurH/8bitTo8bit", TwoPassGaussianBlurShader::HorizontalName, TextureFormat::RGBA32,
     RenderTextureFormat::Default},
    {"GaussianBlurH/floatTo8bit", TwoPassGaussianBlurShader::HorizontalName, TextureFormat::RGBAFloat,
     RenderTextureFormat::Default},
    {"GaussianBlurV/8bitToFloat", TwoPassGaussianBlurShader::VerticalName, TextureFormat::RGBA32,
     RenderTextureFormat::ARGBFloat},
};

void BlurPass(benchmark::State& state, Pass pass, Size size, int threads) {
  // Declared first, so the limit holds for everything below and is lifted last, on return.
  const ThreadScope scope(threads);
  const auto source = Noise(size, pass.from);
  Engine::RenderTexture target(size.width, size.height, pass.to);
  target.Create();
  Engine::Material material(Engine::Shader::Find(pass.shader));
  material.SetFloat("_Sigma", Sigma);
  const std::size_t pixels = static_cast<std::size_t>(size.width) * size.height;
  // From 8 bits to float at 1280x720 this is 921,600 pixels times 4 + 16 bytes, or 18,432,000.
  const std::size_t touched =
      pixels * (Engine::BytesPerPixel(pass.from) + Engine::BytesPerPixel(target.PixelFormat()));
  // A memcpy of n bytes reads n and writes n, so half the touched bytes make an equal load. It
  // runs on one thread whatever the limit, so the ratio also falls as the blur gains threads.
  const double memcpy = MemcpySeconds(touched / 2);
  const double each =
      SecondsPerIteration(state, [&] { Engine::Graphics::Blit(source.get(), &target, &material); });
  state.counters["xMemcpy"] = each / memcpy;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * touched));
}

// The live frame as the effect blurs it every frame: 8-bit frame → across → 8-bit intermediate →
// down → float picture. Returns the seconds one blur takes.
class FrameBlur {
 public:
  // Across and down are separate materials, so sigma has to be set on both; otherwise the two
  // directions would blur by different amounts. The intermediate keeps the default format, and
  // only the result is float.
  FrameBlur(Size size, float sigma)
      : frame_(Noise(size, TextureFormat::RGBA32)),
        temp_(size.width, size.height),
        out_(size.width, size.height, RenderTextureFormat::ARGBFloat),
        across_(Engine::Shader::Find(TwoPassGaussianBlurShader::HorizontalName)),
        down_(Engine::Shader::Find(TwoPassGaussianBlurShader::VerticalName)) {
    temp_.Create();
    out_.Create();
    across_.SetFloat("_Sigma", sigma);
    down_.SetFloat("_Sigma", sigma);
  }

  // The order matters: the second pass reads what the first has just written to temp_.
  void Draw() {
    Engine::Graphics::Blit(frame_.get(), &temp_, &across_);
    Engine::Graphics::Blit(&temp_, &out_, &down_);
  }

  // The first draw is not timed, so one-time costs stay out of the result. The fastest of the
  // repeats is returned, which leaves out runs slowed by other work; with no repeats the result is
  // the starting 1e9.
  double Seconds(int repeats) {
    Draw();
    double best = 1e9;
    for (int i = 0; i < repeats; ++i) {
      const auto start = Clock::now();
      Draw();
      best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
  }

 private:
  std::unique_ptr<Engine::Texture2D> frame_;
  Engine::RenderTexture temp_;
  Engine::RenderTexture out_;
  Engine::Material across_;
  Engine::Material down_;
};

void BlurFrame(benchmark::State& state, Size size, int threads, float sigma) {
  const ThreadScope scope(threads);
  FrameBlur blur(size, sigma);
  const std::size_t pixels = static_cast<std::size_t>(size.width) * size.height;
  // Across reads and writes 4 bytes a pixel, down reads 4 and writes 16.
  const std::size_t touched = pixels * 28;
  // At 1920x1080 the two passes touch 2,073,600 * 28 = 58,060,800 bytes, so the yardstick copies
  // 29,030,400.
  const double memcpy = MemcpySeconds(touched / 2);
  const double each = SecondsPerIteration(state, [&] { blur.Draw(); });
  state.counters["xMemcpy"] = each / memcpy;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * touched));
}

#ifdef SOLVEY_HAVE_OPENCV
// OpenCV's Gaussian blur of the same picture, sigma and edges on as many threads; "oursOverPeer" is
// the time of our two passes (the frame blur above) over OpenCV's.
void OpenCvBlur(benchmark::State& state, int type, Size size, int threads) {
  const ThreadScope scope(threads);
  // OpenCV has its own thread setting, which the scope above does not reach, so both are set to
  // the same count.
  cv::setNumThreads(threads);
  cv::Mat source(size.height, size.width, type);
  cv::Mat blurred;
  cv::randu(source, 0, type == CV_8UC4 ? 255 : 1);
  // Measured before OpenCV's loop so the two never compete for cores. The 8-bit to float frame
  // blur is the reference for both OpenCV types. A ratio above 1 means OpenCV was faster.
  const double ours = FrameBlur(size, Sigma).Seconds(10);
  const double each = SecondsPerIteration(state, [&] {
    // A zero kernel size makes OpenCV derive it from sigma, and BORDER_REPLICATE repeats the edge
    // pixels outwards.
    cv::GaussianBlur(source, blurred, cv::Size(0, 0), Sigma, Sigma, cv::BORDER_REPLICATE);
    benchmark::DoNotOptimize(blurred.data);
  });
  state.counters["oursOverPeer"] = ours / each;
  // A negative count gives OpenCV its default back, so the limit does not leak into later
  // benchmarks.
  cv::setNumThreads(-1);
}
#endif

// Only the side effects of this initializer matter, not its value. The shaders are registered
// first because the benchmarks look them up by name. Two sizes, three thread counts and five cases
// (three passes, two sigmas) give 30 benchmarks, and OpenCV adds 12.
const bool registered = [] {
  TwoPassGaussianBlurShader::Register();
  for (const Size size : Sizes) {
    for (const int threads : ThreadCounts()) {
      for (const Pass& pass : Passes) {
        // Wall time is used because the renderer's other threads do part of the work, which the
        // main thread's CPU time would miss.
        benchmark::RegisterBenchmark(Label(pass.name, size, threads).c_str(), BlurPass, pass, size, threads)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
      }
      for (const float sigma : {Sigma, 10.0f}) {
        // The name holds sigma as a whole number, 4 or 10; a fraction would be cut off.
        const std::string name = "GaussianBlurFrame/sigma:" + std::to_string(static_cast<int>(sigma));
        benchmark::RegisterBenchmark(Label(name.c_str(), size, threads).c_str(), BlurFrame, size, threads,
                                     sigma)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
      }
#ifdef SOLVEY_HAVE_OPENCV
      benchmark::RegisterBenchmark(Label("GaussianBlurPeer/OpenCV8bit", size, threads).c_str(), OpenCvBlur,
                                   CV_8UC4, size, threads)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
      benchmark::RegisterBenchmark(Label("GaussianBlurPeer/OpenCVfloat", size, threads).c_str(), OpenCvBlur,
                                   CV_32FC4, size, threads)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
#endif
    }
  }
  return true;
}();

}  // namespace
