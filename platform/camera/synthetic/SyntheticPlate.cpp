/*
 * Builds a picture of an empty room in one pass, painting back to front into a buffer of linear
 * albedo that is not touched again after construction. The wall is written pixel by pixel, then
 * each object is laid over it through Rect or Circle, which hand a signed distance to Fill for
 * soft-edged blending. Later shapes cover earlier ones, so the order of calls decides what is in
 * front. One random sequence feeds the wall and the object positions, so adding, removing or
 * moving a draw changes everything placed after it.
 */
#include "platform/camera/synthetic/SyntheticPlate.h"

#include "platform/camera/synthetic/SyntheticMath.h"

namespace Platform {

using SyntheticMath::Coverage;
using SyntheticMath::Linear;
using SyntheticMath::SplitMix;
using SyntheticMath::Uniform;

// Sizes below 1 become 1, so the buffer is never empty and Row(0) can be read.
SyntheticPlate::SyntheticPlate(int width, int height, std::uint64_t seed, bool greenObject)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {
  std::uint64_t rng = seed * 0xD1B54A32D192ED03ull + 0x5851F42D4C957F2Dull;
  const float w = static_cast<float>(width_);
  const float h = static_cast<float>(height_);
  albedo_.assign(static_cast<std::size_t>(width_) * height_ * 3, 0.0f);

  // The wall: an off-white or pastel, with a faint plaster texture of coarse value noise.
  static constexpr std::array<std::array<float, 3>, 4> kWalls{
      {{0.80f, 0.76f, 0.68f}, {0.74f, 0.75f, 0.78f}, {0.82f, 0.74f, 0.70f}, {0.70f, 0.70f, 0.68f}}};
  const auto wall = kWalls[SplitMix(rng) % kWalls.size()];
  const std::array<float, 3> wallLinear = Linear(wall[0], wall[1], wall[2]);
  // At 720 rows a cell is 40 pixels; the minimum of 4 keeps the divisions below from dividing by
  // zero in tiny pictures. The two extra columns and rows hold a last partial cell and the
  // neighbour at gx + 1 or gy + 1.
  const int cell = std::max(4, height_ / 18);
  const int cellsX = width_ / cell + 2;
  const int cellsY = height_ / cell + 2;
  std::vector<float> grain(static_cast<std::size_t>(cellsX) * cellsY);
  for (float& g : grain) g = 0.96f + 0.08f * Uniform(rng);
  const float floorY = 0.80f * h;
  for (int y = 0; y < height_; ++y) {
    const int gy = y / cell;
    const float fy = static_cast<float>(y % cell) / cell;
    for (int x = 0; x < width_; ++x) {
      const int gx = x / cell;
      const float fx = static_cast<float>(x % cell) / cell;
      const auto at = [&](int i, int j) { return grain[static_cast<std::size_t>(j) * cellsX + i]; };
      // Blends the four surrounding grain values, so neighbouring cells meet without a visible
      // step. The result stays within about 4 % of the wall's albedo.
      const float top = at(gx, gy) + (at(gx + 1, gy) - at(gx, gy)) * fx;
      const float bottom = at(gx, gy + 1) + (at(gx + 1, gy + 1) - at(gx, gy + 1)) * fx;
      const float g = top + (bottom - top) * fy;
      // Each row stores its three colours as separate planes, so a pixel's channels lie width_
      // values apart, the layout Row hands out.
      float* p = &albedo_[static_cast<std::size_t>(y) * width_ * 3 + x];
      for (int c = 0; c < 3; ++c) p[c * width_] = wallLinear[c] * g;
    }
  }

  // Floor boards below a skirting board.
  Rect(0, floorY, w, h, Linear(0.45f, 0.32f, 0.22f));
  for (float y = floorY + 0.05f * h; y < h; y += 0.05f * h)
    Rect(0, y, w, y + 0.004f * h, Linear(0.33f, 0.23f, 0.16f));
  Rect(0, floorY - 0.02f * h, w, floorY, Linear(0.92f, 0.92f, 0.90f));

  // Centred on zero: a spread of 0.06 moves a position by at most 0.03 either way, so the picture
  // starts between 0.05 and 0.11 of the width.
  const auto jitter = [&](float spread) { return (Uniform(rng) - 0.5f) * spread; };
  // A framed picture, upper left.
  {
    const float x0 = (0.08f + jitter(0.06f)) * w;
    const float y0 = (0.12f + jitter(0.06f)) * h;
    const float fw = 0.22f * h;
    const float fh = 0.16f * h;
    Rect(x0, y0, x0 + fw, y0 + fh, Linear(0.30f, 0.20f, 0.12f));
    const float m = 0.015f * h;
    Rect(x0 + m, y0 + m, x0 + fw - m, y0 + fh * 0.55f, Linear(0.45f, 0.62f, 0.85f));
    Rect(x0 + m, y0 + fh * 0.55f, x0 + fw - m, y0 + fh - m, Linear(0.85f, 0.55f, 0.30f));
    Circle(x0 + fw * 0.7f, y0 + fh * 0.35f, 0.025f * h, Linear(0.98f, 0.90f, 0.55f));
  }
  // A wall clock, upper right.
  {
    const float cx = (0.80f + jitter(0.08f)) * w;
    const float cy = (0.20f + jitter(0.06f)) * h;
    // The smaller disc painted on top leaves a rim 0.01 of the height wide.
    Circle(cx, cy, 0.07f * h, Linear(0.12f, 0.12f, 0.14f));
    Circle(cx, cy, 0.06f * h, Linear(0.95f, 0.95f, 0.93f));
    Rect(cx - 0.003f * h, cy - 0.045f * h, cx + 0.003f * h, cy, Linear(0.1f, 0.1f, 0.1f));
    Rect(cx, cy - 0.003f * h, cx + 0.035f * h, cy + 0.003f * h, Linear(0.1f, 0.1f, 0.1f));
  }
  // A shelf with three boxes, on the right.
  {
    const float x0 = (0.62f + jitter(0.08f)) * w;
    const float y = (0.50f + jitter(0.06f)) * h;
    const float length = 0.45f * h;
    Rect(x0, y, x0 + length, y + 0.02f * h, Linear(0.55f, 0.40f, 0.28f));
    static constexpr std::array<std::array<float, 3>, 3> kBoxes{
        {{0.75f, 0.18f, 0.15f}, {0.20f, 0.30f, 0.70f}, {0.90f, 0.75f, 0.20f}}};
    float bx = x0 + 0.03f * h;
    // Even at their widest the boxes fit the shelf: 0.03 + 3 × 0.11 + 2 × 0.025 = 0.41 of the
    // height, against a length of 0.45.
    for (const auto& box : kBoxes) {
      const float bw = (0.07f + 0.04f * Uniform(rng)) * h;
      const float bh = (0.06f + 0.06f * Uniform(rng)) * h;
      Rect(bx, y - bh, bx + bw, y, Linear(box[0], box[1], box[2]));
      bx += bw + 0.025f * h;
    }
  }
  // A floor lamp on the left.
  {
    const float cx = (0.22f + jitter(0.08f)) * w;
    Rect(cx - 0.006f * h, 0.40f * h, cx + 0.006f * h, 0.90f * h, Linear(0.20f, 0.20f, 0.22f));
    Rect(cx - 0.05f * h, 0.89f * h, cx + 0.05f * h, 0.91f * h, Linear(0.20f, 0.20f, 0.22f));
    // Painted after the pole and reaching 0.01 of the height below its top, so no gap shows
    // between them.
    Rect(cx - 0.06f * h, 0.30f * h, cx + 0.06f * h, 0.41f * h, Linear(0.93f, 0.88f, 0.75f));
  }
  // A green box on the floor, left of where the person stands and about the cloth's colour: a keyer
  // that keys it must show the same box from the empty room.
  if (greenObject) {
    // Takes no random numbers, so the rest of the room is the same with or without it.
    const float x0 = 0.30f * w;
    const float bottom = 0.88f * h;
    const float top = bottom - 0.16f * h;
    Rect(x0, top, x0 + 0.20f * h, bottom, Linear(0.12f, 0.60f, 0.22f));
    Rect(x0 - 0.005f * h, top, x0 + 0.205f * h, top + 0.02f * h, Linear(0.09f, 0.50f, 0.17f));
  }
}

// The distance is the inset from the nearest edge, negated, so it turns positive as soon as one
// side is passed.
void SyntheticPlate::Rect(float x0, float y0, float x1, float y1, std::array<float, 3> color) {
  Fill(x0, y0, x1, y1, color, [&](float px, float py) {
    return -std::min({px - x0, x1 - px, py - y0, y1 - py});
  });
}

void SyntheticPlate::Circle(float cx, float cy, float r, std::array<float, 3> color) {
  Fill(cx - r, cy - r, cx + r, cy + r, color,
       [&](float px, float py) { return std::hypot(px - cx, py - cy) - r; });
}

// The body can stay out of the header because only Rect and Circle, both defined here, call it.
template <class Distance>
void SyntheticPlate::Fill(float x0, float y0, float x1, float y1, std::array<float, 3> color,
                          Distance distance) {
  // The extra pixel leaves room for the soft edge, which reaches half a pixel past the shape.
  // Clipping to the picture lets callers place shapes partly or wholly outside; the latter gives
  // an empty loop.
  const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
  const int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
  const int ix1 = std::min(width_, static_cast<int>(std::ceil(x1)) + 1);
  const int iy1 = std::min(height_, static_cast<int>(std::ceil(y1)) + 1);
  for (int y = iy0; y < iy1; ++y) {
    for (int x = ix0; x < ix1; ++x) {
      const float cover = Coverage(distance(x + 0.5f, y + 0.5f));
      if (cover <= 0.0f) continue;
      float* p = &albedo_[static_cast<std::size_t>(y) * width_ * 3 + x];
      // Moves the old value towards the new by the coverage: 0.8 under 0.4 at a quarter coverage
      // becomes 0.7.
      for (int c = 0; c < 3; ++c) p[c * width_] += (color[c] - p[c * width_]) * cover;
    }
  }
}

}  // namespace Platform
