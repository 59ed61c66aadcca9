#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace Platform {

// The synthetic room without the person: a plain wall with a faint plaster texture, a skirting board
// and floor boards, a framed picture, a clock, a shelf with boxes and a floor lamp, placed and coloured
// from the seed and drawn once. Nothing in it is green, so that only the cloth is, unless it is asked
// for a green box on the floor. Immutable.
class SyntheticPlate {
 public:
  SyntheticPlate(int width, int height, std::uint64_t seed, bool greenObject = false);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Linear albedo of row y (top first): its red, then its green, then its blue values.
  const float* Row(int y) const { return &albedo_[static_cast<std::size_t>(y) * width_ * 3]; }

 private:
  void Rect(float x0, float y0, float x1, float y1, std::array<float, 3> color);
  void Circle(float cx, float cy, float r, std::array<float, 3> color);
  // Lays a colour over what is there by the shape's coverage; `distance` is signed, negative inside.
  template <class Distance>
  void Fill(float x0, float y0, float x1, float y1, std::array<float, 3> color, Distance distance);

  int width_;
  int height_;
  std::vector<float> albedo_;
};

}  // namespace Platform
