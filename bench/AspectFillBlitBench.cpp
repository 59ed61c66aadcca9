/*
 * Measures how fast a background picture is drawn with a quarter turn, next to a plain memory copy
 * and the per-pixel reference. All three report the bytes of the same 1920 × 1080 picture, so
 * their throughputs compare directly. Pictures, targets and materials are made before the timed
 * loops, which leaves only the copying or drawing in the result.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "app/Common/Scripts/PostProcessing/AspectFillBlitShader.h"
#include "app/Common/Scripts/PostProcessing/AspectFill_Rotate_BlitHelper.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace {

using Vantori::Common::Postprocessing::AspectFill_Rotate_BlitHelper;
using Vantori::Common::Postprocessing::AspectFillBlitShader;

constexpr int SourceWidth = 1920;
constexpr int SourceHeight = 1080;
// 1920 * 1080 * 4 = 8,294,400 bytes, at four bytes a pixel.
constexpr std::size_t PictureBytes = static_cast<std::size_t>(SourceWidth) * SourceHeight * 4;

// The fixed seed gives the same bytes on every run, so results of different runs stay comparable.
std::unique_ptr<Engine::Texture2D> LandscapePicture() {
  auto picture = std::make_unique<Engine::Texture2D>(SourceWidth, SourceHeight);
  std::mt19937 random(3);
  for (std::uint8_t& byte : picture->RawData()) byte = static_cast<std::uint8_t>(random());
  return picture;
}

// The yardstick: one thread moving the bytes of one picture.
void AspectFillMemcpy(benchmark::State& state) {
  // Both buffers are written before the loop, so first-touch page faults stay out of the timing.
  std::vector<std::uint8_t> from(PictureBytes, 1);
  std::vector<std::uint8_t> to(PictureBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), PictureBytes);
    // Together with the clobber below, this keeps the compiler from dropping a copy whose result
    // is never read.
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * PictureBytes));
}
// Wall-clock time, because the CPU time of the calling thread would miss work done on other
// threads.
BENCHMARK(AspectFillMemcpy)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A landscape background into a portrait target with the phone held in landscape: one quarter turn,
// the picture exactly covering the target.
void AspectFillBlitQuarterTurn(benchmark::State& state) {
  // Comes before the material, which looks its shader up by name.
  AspectFill_Rotate_BlitHelper::InitIfNecessary();
  Engine::Material material(Engine::Shader::Find(AspectFillBlitShader::Name));
  material.SetInt("_Rotation", 1);
  // Width and height are swapped: the 1920 × 1080 picture turned once is 1080 × 1920.
  Engine::RenderTexture target(SourceHeight, SourceWidth);
  target.Create();
  const auto picture = LandscapePicture();
  for (auto _ : state) {
    Engine::Graphics::Blit(picture.get(), &target, &material);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * PictureBytes));
}
BENCHMARK(AspectFillBlitQuarterTurn)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same draw through the per-pixel reference on one thread, to show what the row kernel gains.
void AspectFillBlitQuarterTurnReference(benchmark::State& state) {
  Engine::RenderTexture target(SourceHeight, SourceWidth);
  target.Create();
  // Both views are taken once, outside the loop; the target and the picture own the pixels and
  // must outlive them.
  const Engine::MutablePixelView view = target.Target();
  const auto picture = LandscapePicture();
  const Engine::PixelView source = picture->Pixels();
  for (auto _ : state) {
    // Called directly on the views, so no material or Graphics::Blit is part of this time.
    AspectFillBlitShader::DrawReference(source, view, {1, 1.0f, 1.0f});
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * PictureBytes));
}
BENCHMARK(AspectFillBlitQuarterTurnReference)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
