#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

std::uint8_t ToByte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Texture2D::Texture2D(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0) {}

Color Texture2D::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const std::size_t i = (static_cast<std::size_t>(height_ - 1 - y) * width_ + x) * 4;
  return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f, pixels_[i + 3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, Color color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const std::size_t i = (static_cast<std::size_t>(height_ - 1 - y) * width_ + x) * 4;
  pixels_[i] = ToByte(color.r);
  pixels_[i + 1] = ToByte(color.g);
  pixels_[i + 2] = ToByte(color.b);
  pixels_[i + 3] = ToByte(color.a);
}

void Texture2D::Fill(Color color) {
  const std::uint8_t rgba[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  for (std::size_t i = 0; i < pixels_.size(); i += 4) std::copy(rgba, rgba + 4, pixels_.begin() + i);
}

void Texture2D::SetRgba(std::span<const std::uint8_t> rgba) {
  if (rgba.size() != pixels_.size()) return;
  std::copy(rgba.begin(), rgba.end(), pixels_.begin());
  Touch();
}

}  // namespace Engine
