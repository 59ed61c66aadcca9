#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/core/Color.h"

namespace Engine {

// A frame the interface is painted into: 32-bit pixels with premultiplied alpha in the byte order
// B, G, R, A (Cairo's ARGB32 on little-endian machines, SDL's ARGB8888), top row first.
class PaintSurface {
 public:
  PaintSurface(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Stride() const { return stride_; }
  std::uint8_t* Data() { return pixels_.data(); }
  const std::uint8_t* Data() const { return pixels_.data(); }
  // Resizes (contents undefined afterwards); a no-op for the same size.
  void Resize(int width, int height);

  // The colour at a pixel, x from the left, y from the top, alpha un-premultiplied.
  Color PixelAt(int x, int y) const;
  // Writes a PNG file; false with a warning naming the file when it cannot be written.
  bool WritePng(const std::filesystem::path& path) const;

 private:
  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace Engine
