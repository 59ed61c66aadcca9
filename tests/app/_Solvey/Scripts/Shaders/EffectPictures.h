#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/KernelTargets.h"
#include "engine/render/PixelView.h"
#include "engine/render/Texture2D.h"

// Small pictures for the effect shaders' tests: a room, a cloth, noise and blurs, made by plain code.
namespace EffectPictures {

using Rgb = std::array<int, 3>;

inline std::uint8_t Byte(int v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

// An 8-bit picture, colour(x, y) for each pixel (x from the left, y from the top), opaque.
inline std::unique_ptr<Engine::Texture2D> Bytes(int width, int height,
                                                const std::function<Rgb(int, int)>& colour) {
  auto picture = std::make_unique<Engine::Texture2D>(width, height);
  std::span<std::uint8_t> raw = picture->RawData();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgb c = colour(x, y);
      std::uint8_t* p = &raw[(static_cast<std::size_t>(y) * width + x) * 4];
      for (int k = 0; k < 3; ++k) p[k] = Byte(c[k]);
      p[3] = 255;
    }
  }
  return picture;
}

// The same picture as floats, mean of the (2r + 1)² pixels around each one (edges repeated): the
// blurred pictures the effect is given.
inline std::unique_ptr<Engine::Texture2D> Blurred(const Engine::Texture2D& picture, int radius) {
  const int width = picture.Width();
  const int height = picture.Height();
  auto blurred = std::make_unique<Engine::Texture2D>(width, height, Engine::TextureFormat::RGBAFloat);
  const std::span<const std::uint8_t> from = picture.RawData();
  std::span<std::uint8_t> to = blurred->RawData();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float sum[4] = {};
      for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
          const int px = std::clamp(x + dx, 0, width - 1);
          const int py = std::clamp(y + dy, 0, height - 1);
          for (int c = 0; c < 4; ++c)
            sum[c] += from[(static_cast<std::size_t>(py) * width + px) * 4 + c] / 255.0f;
        }
      }
      const float count = static_cast<float>((2 * radius + 1) * (2 * radius + 1));
      for (float& s : sum) s /= count;
      std::memcpy(&to[(static_cast<std::size_t>(y) * width + x) * 16], sum, sizeof sum);
    }
  }
  return blurred;
}

// The picture as floats, unchanged.
inline std::unique_ptr<Engine::Texture2D> Floats(const Engine::Texture2D& picture) {
  return Blurred(picture, 0);
}

// A repeatable spread of whole levels, -spread to spread, for pixel (x, y) and channel c.
inline int Noise(int x, int y, int c, int seed, int spread) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u ^
                    static_cast<std::uint32_t>(c) * 83492791u ^
                    static_cast<std::uint32_t>(seed) * 2654435761u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<int>(h % static_cast<std::uint32_t>(2 * spread + 1)) - spread;
}

// Rows of `a` and `b` (pictures of one size and format) that differ in any byte.
inline int RowsThatDiffer(const Engine::PixelView& a, const Engine::PixelView& b) {
  int rows = 0;
  const std::size_t bytes = static_cast<std::size_t>(a.width) * Engine::BytesPerPixel(a.format);
  for (int y = 0; y < a.height; ++y) rows += std::memcmp(a.Row(y), b.Row(y), bytes) != 0 ? 1 : 0;
  return rows;
}

// Channel c of pixel (x, y) of an 8-bit picture.
inline int Level(const Engine::PixelView& view, int x, int y, int c) {
  return view.Row(y)[static_cast<std::size_t>(x) * 4 + c];
}

// Pins the kernels to one instruction set for as long as it lives.
class TargetScope {
 public:
  explicit TargetScope(const std::string& name) : ok(Engine::KernelTargets::Use(name)) {}
  ~TargetScope() { Engine::KernelTargets::Reset(); }
  TargetScope(const TargetScope&) = delete;
  TargetScope& operator=(const TargetScope&) = delete;
  const bool ok;
};

}  // namespace EffectPictures
