/*
 * Gives a texture its two pixel views in terms of each other. Pixels() wraps Rgba() as tightly
 * packed RGBA32 rows, and ConvertedRgba() turns a view in another format into a cached RGBA copy.
 * A subclass whose Rgba() calls ConvertedRgba(Pixels()) must override Pixels(), or the two would
 * call each other without end.
 */
#include "engine/render/Texture.h"

#include <algorithm>

#include "engine/render/RowPool.h"
#include "engine/render/Sampler.h"

namespace Engine {

PixelView Texture::Pixels() const {
  const std::span<const std::uint8_t> rgba = Rgba();
  const int width = Width();
  const int height = Height();
  if (width <= 0 || height <= 0 ||
      rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    return {};
  }
  return {rgba.data(), width, height, TextureFormat::RGBA32, static_cast<std::size_t>(width) * 4};
}

std::span<const std::uint8_t> Texture::ConvertedRgba(const PixelView& pixels) const {
  const std::size_t width = static_cast<std::size_t>(std::max(Width(), 0));
  const std::size_t height = static_cast<std::size_t>(std::max(Height(), 0));
  const std::size_t size = width * height * 4;
  // rgbaCopyVersion_ starts at 0 and version_ at 1, so the first call converts even when the size
  // is 0.
  if (rgbaCopy_.size() == size && rgbaCopyVersion_ == version_) return rgbaCopy_;
  rgbaCopy_.resize(size);
  rgbaCopyVersion_ = version_;
  if (pixels.Empty() || static_cast<std::size_t>(pixels.width) != width ||
      static_cast<std::size_t>(pixels.height) != height) {
    std::fill(rgbaCopy_.begin(), rgbaCopy_.end(), 0);
    return rgbaCopy_;
  }
  std::uint8_t* out = rgbaCopy_.data();
  // Row y writes only its own width * 4 bytes, so ranges of rows do not depend on each other.
  RowPool::Run(pixels.height, pixels.width, [&](int begin, int end) {
    for (int y = begin; y < end; ++y) {
      Sampler::ConvertRow(pixels.Row(y), pixels.format, out + static_cast<std::size_t>(y) * width * 4,
                          TextureFormat::RGBA32, pixels.width);
    }
  });
  return rgbaCopy_;
}

}  // namespace Engine
