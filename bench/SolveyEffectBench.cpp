#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <span>

#include "app/_Solvey/Scripts/Shaders/SolveyBGShader.h"
#include "app/_Solvey/Scripts/Shaders/SolveyEffectShader.h"
#include "bench/BenchTiming.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace {

using namespace BenchTiming;
using Vantori::Solvey::PostProcessing::SolveyBGShader;
using Vantori::Solvey::PostProcessing::SolveyEffectShader;

// A camera-like frame: a noisy grey wall, with a green cloth in the middle for the live frame.
std::unique_ptr<Engine::Texture2D> Frame(Size size, bool cloth) {
  auto frame = std::make_unique<Engine::Texture2D>(size.width, size.height);
  std::mt19937 random(7);
  std::span<std::uint8_t> rgba = frame->RawData();
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * size.width + x) * 4];
      const bool green = cloth && x > size.width / 3 && x < 2 * size.width / 3 && y > size.height / 4;
      const int base[3] = {green ? 25 : 130, green ? 110 : 131, green ? 40 : 137};
      for (int c = 0; c < 3; ++c)
        p[c] = static_cast<std::uint8_t>(base[c] + static_cast<int>(random() % 9) - 4);
      p[3] = 255;
    }
  }
  return frame;
}

// The textures one draw reads, as the effect keeps them: float copies of frames.
struct Pictures {
  explicit Pictures(Size size)
      : live(Frame(size, true)),
        room(Frame(size, false)),
        reference(size.width, size.height, Engine::RenderTextureFormat::ARGBFloat),
        blurredFrame(size.width, size.height, Engine::RenderTextureFormat::ARGBFloat),
        blurredReference(size.width, size.height, Engine::RenderTextureFormat::ARGBFloat),
        background(size.width, size.height, Engine::RenderTextureFormat::ARGBFloat),
        target(size.width, size.height) {
    Engine::Graphics::Blit(room.get(), &reference);
    Engine::Graphics::Blit(live.get(), &blurredFrame);
    Engine::Graphics::Blit(room.get(), &blurredReference);
    Engine::Graphics::Blit(live.get(), &background);
    target.Create();
  }
  std::unique_ptr<Engine::Texture2D> live;
  std::unique_ptr<Engine::Texture2D> room;
  Engine::RenderTexture reference;
  Engine::RenderTexture blurredFrame;
  Engine::RenderTexture blurredReference;
  Engine::RenderTexture background;
  Engine::RenderTexture target;
};

struct Pass {
  const char* name;
  const char* shader;
  int pass;
  // Bytes a pixel reads and writes in a frame: the 8-bit frame and target, 16 for each float input
  // read, 4 for each picture the background pass keeps as bytes.
  std::size_t bytesPerPixel;
};

// One drawing pass on `threads` threads: its time per frame and, as counters, that time over the
// time of a memcpy that reads and writes as many bytes, on one thread (xMemcpy) and on as many
// threads as the draw (xParallelMemcpy), measured in the same run.
void DrawPass(benchmark::State& state, Pass pass, Size size, int threads) {
  if (!Engine::Shader::IsRegistered(SolveyEffectShader::Name)) SolveyEffectShader::Register();
  if (!Engine::Shader::IsRegistered(SolveyBGShader::Name)) SolveyBGShader::Register();
  const ThreadScope scope(threads);
  Pictures pictures(size);
  Engine::Material material(Engine::Shader::Find(pass.shader));
  material.SetTexture("_bg", &pictures.reference);
  material.SetTexture("_fgblur", &pictures.blurredFrame);
  material.SetTexture("_bgblur", &pictures.blurredReference);
  material.SetTexture("_background", &pictures.background);
  const std::size_t touched = static_cast<std::size_t>(size.width) * size.height * pass.bytesPerPixel;
  const double memcpy = MemcpySeconds(touched / 2);
  const double floor = ParallelMemcpySeconds(touched / 2);
  Engine::Graphics::Blit(pictures.live.get(), &pictures.target, &material, pass.pass);
  const auto start = Clock::now();
  for (auto _ : state) {
    Engine::Graphics::Blit(pictures.live.get(), &pictures.target, &material, pass.pass);
    benchmark::ClobberMemory();
  }
  const double each = std::chrono::duration<double>(Clock::now() - start).count() /
                      static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["xMemcpy"] = each / memcpy;
  state.counters["xParallelMemcpy"] = each / floor;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * touched));
}

const bool registered = [] {
  const Pass passes[] = {
      {"SolveyEffect/Themed", SolveyEffectShader::Name, SolveyEffectShader::ThemedPass, 4 + 16 + 16 + 4},
      {"SolveyEffect/Pro", SolveyEffectShader::Name, SolveyEffectShader::ProPass, 4 + 16 + 16 + 4},
      {"SolveyBG", SolveyBGShader::Name, 0, 4 + 16 + 3 * 4 + 4},
  };
  for (const Pass& pass : passes) {
    for (const Size size : Sizes) {
      for (const int threads : ThreadCounts()) {
        benchmark::RegisterBenchmark(Label(pass.name, size, threads).c_str(), DrawPass, pass, size, threads)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
      }
    }
  }
  return true;
}();

}  // namespace
