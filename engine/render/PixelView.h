#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/render/TextureFormat.h"

namespace Engine {

// A read-only look at a picture's pixels: rows top first, `stride` bytes apart. Valid while the
// texture it came from keeps its size and memory; an empty view (no data) has width and height 0.
struct PixelView {
  const std::uint8_t* data = nullptr;
  int width = 0;
  int height = 0;
  TextureFormat format = TextureFormat::RGBA32;
  std::size_t stride = 0;

  bool Empty() const { return data == nullptr || width <= 0 || height <= 0; }
  const std::uint8_t* Row(int y) const { return data + static_cast<std::size_t>(y) * stride; }
};

// The same for a picture that is being drawn into.
struct MutablePixelView {
  std::uint8_t* data = nullptr;
  int width = 0;
  int height = 0;
  TextureFormat format = TextureFormat::RGBA32;
  std::size_t stride = 0;

  bool Empty() const { return data == nullptr || width <= 0 || height <= 0; }
  std::uint8_t* Row(int y) const { return data + static_cast<std::size_t>(y) * stride; }
  operator PixelView() const { return {data, width, height, format, stride}; }
};

}  // namespace Engine
