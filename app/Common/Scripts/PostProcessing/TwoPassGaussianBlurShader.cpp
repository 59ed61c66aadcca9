#include "app/Common/Scripts/PostProcessing/TwoPassGaussianBlurShader.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/ReferenceGaussianKernels.h"
#include "engine/render/ReferenceKernels.h"
#include "engine/render/RowScratch.h"
#include "engine/render/Sampler.h"
#include "engine/render/Shader.h"

namespace Vantori::Common::Postprocessing {

namespace {

using Engine::GaussianKernels;
using Engine::TextureFormat;

constexpr const char* SigmaProperty = "_Sigma";
constexpr float DefaultSigma = 4.0f;
// Columns the vertical pass works down at a time, so the rows around the output row stay in the
// cache from one output row to the next even at the largest sigma.
constexpr int StripPixels = 512;

float Clamped(float sigma) {
  return std::isnan(sigma) ? GaussianKernels::MinSigma
                           : std::clamp(sigma, GaussianKernels::MinSigma, GaussianKernels::MaxSigma);
}

// The kernels read the source's own rows when it already has the target's size and a format they take.
bool ReadsDirectly(const Engine::PixelView& source, const Engine::MutablePixelView& target) {
  return source.width == target.width && source.height == target.height &&
         source.format != TextureFormat::RGB24;
}

const std::uint8_t* Bytes(const float* values) {
  return reinterpret_cast<const std::uint8_t*>(values);
}

// Rows y − above … y + below of a picture `height` rows high, edge rows repeated, each offset by
// `offset` bytes.
template <class RowOf>
void RowsAround(int y, int above, int below, int height, std::size_t offset, RowOf rowOf,
                const std::uint8_t** out) {
  for (int k = -above; k <= below; ++k) out[k + above] = rowOf(std::clamp(y + k, 0, height - 1)) + offset;
}

}  // namespace

void TwoPassGaussianBlurShader::Register() {
  for (const Direction direction : {Direction::Horizontal, Direction::Vertical}) {
    std::vector<std::unique_ptr<Engine::ShaderPass>> passes;
    passes.push_back(std::make_unique<TwoPassGaussianBlurShader>(direction));
    Engine::PropertyBlock defaults;
    defaults.SetFloat(SigmaProperty, DefaultSigma);
    Engine::Shader::Register(direction == Direction::Horizontal ? HorizontalName : VerticalName,
                             std::move(passes), std::move(defaults));
  }
}

bool TwoPassGaussianBlurShader::Prepare(const Engine::DrawContext& draw) {
  const float requested = draw.GetFloat(SigmaProperty);
  const float sigma = Clamped(requested);
  // The effect sets sigma every frame: one warning per refused value, not one per frame.
  if (std::bit_cast<std::uint32_t>(requested) != std::bit_cast<std::uint32_t>(sigma)) {
    if (!warned_ || std::bit_cast<std::uint32_t>(requested) != warnedBits_) {
      Engine::Log::Warning(
          fmt::format("[TwoPassGaussianBlur] _Sigma {} is outside {} to {}; blurring with {}", requested,
                      GaussianKernels::MinSigma, GaussianKernels::MaxSigma, sigma));
      warned_ = true;
      warnedBits_ = std::bit_cast<std::uint32_t>(requested);
    }
  } else {
    warned_ = false;
  }
  if (!hasWeights_ || sigma != sigma_) {
    weights_ = GaussianKernels::For(sigma);
    sigma_ = sigma;
    hasWeights_ = true;
  }
  return true;
}

void TwoPassGaussianBlurShader::Run(const Engine::DrawContext& draw, int begin, int end) const {
  const Engine::PixelView& source = draw.Source();
  const Engine::MutablePixelView& target = draw.Target();
  if (!ReadsDirectly(source, target)) {
    RunScaled(draw, begin, end);
    return;
  }
  if (direction_ == Direction::Horizontal) {
    for (int y = begin; y < end; ++y)
      GaussianKernels::Horizontal(weights_, source.Row(y), source.format, target.Row(y), target.format,
                                  target.width);
    return;
  }
  const std::size_t inBytes = Engine::BytesPerPixel(source.format);
  const std::size_t outBytes = Engine::BytesPerPixel(target.format);
  // Two output rows at a time share the rows around them.
  const std::uint8_t* rows[2 * GaussianKernels::MaxRadius + 2];
  const auto rowOf = [&](int y) { return source.Row(y); };
  for (int x = 0; x < target.width; x += StripPixels) {
    const int pixels = std::min(StripPixels, target.width - x);
    const std::size_t column = static_cast<std::size_t>(x);
    for (int y = begin; y < end; y += 2) {
      const bool pair = y + 1 < end;
      RowsAround(y, weights_.radius, pair ? weights_.radius + 1 : weights_.radius, source.height,
                 column * inBytes, rowOf, rows);
      std::uint8_t* out = target.Row(y) + column * outBytes;
      if (pair) {
        GaussianKernels::VerticalPair(weights_, rows, source.format, out,
                                      target.Row(y + 1) + column * outBytes, target.format, pixels);
      } else {
        GaussianKernels::Vertical(weights_, rows, source.format, out, target.format, pixels);
      }
    }
  }
}

// The source scaled to the target's size, one float row at a time; the vertical pass keeps the
// 2·radius + 1 scaled rows around the output row in a ring, so each is scaled once per range.
void TwoPassGaussianBlurShader::RunScaled(const Engine::DrawContext& draw, int begin, int end) const {
  const Engine::PixelView& source = draw.Source();
  const Engine::MutablePixelView& target = draw.Target();
  const int width = target.width;
  const int height = target.height;
  const std::size_t values = static_cast<std::size_t>(width) * 4;
  if (direction_ == Direction::Horizontal) {
    float* line = Engine::RowScratch::Floats(0, values);
    for (int y = begin; y < end; ++y) {
      Engine::Sampler::ResampleRow(source, Engine::Filter::Bilinear, width, height, y, line);
      GaussianKernels::Horizontal(weights_, Bytes(line), TextureFormat::RGBAFloat, target.Row(y),
                                  target.format, width);
    }
    return;
  }
  const int radius = weights_.radius;
  const int slots = 2 * radius + 1;
  float* ring = Engine::RowScratch::Floats(0, values * static_cast<std::size_t>(slots));
  // Ring slot of unclamped row j; rows past the edges hold the edge row's values.
  const auto slotOf = [&](int j) {
    return ring + static_cast<std::size_t>(((j % slots) + slots) % slots) * values;
  };
  const auto scale = [&](int j) {
    Engine::Sampler::ResampleRow(source, Engine::Filter::Bilinear, width, height,
                                 std::clamp(j, 0, height - 1), slotOf(j));
  };
  for (int j = begin - radius; j < begin + radius; ++j) scale(j);
  const std::uint8_t* rows[2 * GaussianKernels::MaxRadius + 1];
  for (int y = begin; y < end; ++y) {
    scale(y + radius);
    for (int k = -radius; k <= radius; ++k) rows[k + radius] = Bytes(slotOf(y + k));
    GaussianKernels::Vertical(weights_, rows, TextureFormat::RGBAFloat, target.Row(y), target.format, width);
  }
}

void TwoPassGaussianBlurShader::DrawReference(const Engine::PixelView& source,
                                              const Engine::MutablePixelView& target, Direction direction,
                                              float sigma) {
  if (target.Empty()) return;
  const GaussianKernels::Weights weights = GaussianKernels::For(Clamped(sigma));
  Engine::PixelView input = source;
  std::vector<std::uint8_t> scaled;
  if (!ReadsDirectly(source, target)) {
    const std::size_t stride = static_cast<std::size_t>(target.width) * 16;
    scaled.resize(stride * static_cast<std::size_t>(target.height));
    const Engine::MutablePixelView view{scaled.data(), target.width, target.height, TextureFormat::RGBAFloat,
                                        stride};
    Engine::ReferenceKernels::Blit(source, view);
    input = view;
  }
  const std::uint8_t* rows[2 * GaussianKernels::MaxRadius + 1];
  const auto rowOf = [&](int y) { return input.Row(y); };
  for (int y = 0; y < target.height; ++y) {
    if (direction == Direction::Horizontal) {
      Engine::ReferenceGaussianKernels::Horizontal(weights, input.Row(y), input.format, target.Row(y),
                                                   target.format, target.width);
    } else {
      RowsAround(y, weights.radius, weights.radius, input.height, 0, rowOf, rows);
      Engine::ReferenceGaussianKernels::Vertical(weights, rows, input.format, target.Row(y), target.format,
                                                 target.width);
    }
  }
}

}  // namespace Vantori::Common::Postprocessing
