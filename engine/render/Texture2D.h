#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Texture.h"

namespace Engine {

// A texture whose pixels code can read and write on the main thread.
class Texture2D : public Texture {
 public:
  Texture2D(int width, int height);

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  std::span<const std::uint8_t> Rgba() const override { return pixels_; }

  // Pixel (0, 0) is the bottom-left corner, as texture coordinates count.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color color);
  void Fill(Color color);
  // Replaces the pixels with rows of RGBA bytes, top row first; the size must match.
  void SetRgba(std::span<const std::uint8_t> rgba);
  // Publishes changes made through SetPixel and Fill.
  void Apply() { Touch(); }

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace Engine
