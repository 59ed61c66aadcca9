#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/render/PixelView.h"

namespace Engine {

// The renderer's row primitives, vectorised for the best instruction set of the running CPU (chosen
// at the first call, so one binary runs on any x86-64). ReferenceKernels holds the same operations
// written plainly; both give identical results. Any thread; nothing is allocated.
//
// Pictures are sampled with texel centres at half-integer positions and clamped to the edge texels;
// bilinear sampling interpolates between rows first, then between columns.
class PixelKernels {
 public:
  // `count` bytes, non-overlapping. Rows are copied with plain vector moves: the C library's string
  // move for rows of a few kilobytes is several times slower on some processors.
  static void CopyBytes(const std::uint8_t* src, std::uint8_t* dst, std::size_t count);
  // value × (1 ÷ 255) for `count` bytes: a multiply, not a division, which is several times slower;
  // every byte still comes back unchanged through FloatsToBytes.
  static void BytesToFloats(const std::uint8_t* src, float* dst, std::size_t count);
  // clamp(value, 0, 1) × 255 rounded to nearest; NaN gives 0.
  static void FloatsToBytes(const float* src, std::uint8_t* dst, std::size_t count);
  // Three bytes a pixel to four, alpha 255, and back (alpha dropped).
  static void RgbToRgba(const std::uint8_t* rgb, std::uint8_t* rgba, std::size_t pixels);
  static void RgbaToRgb(const std::uint8_t* rgba, std::uint8_t* rgb, std::size_t pixels);
  // a + (b − a) × t for `count` values; bytes are read as in BytesToFloats.
  static void LerpBytes(const std::uint8_t* a, const std::uint8_t* b, float t, float* dst, std::size_t count);
  static void LerpFloats(const float* a, const float* b, float t, float* dst, std::size_t count);
  // Sampling along a row `width` pixels wide: output pixel i lies at texture coordinate
  // u = u0 + i × du (0 the row's left edge, 1 its right edge). The bilinear taps of `count` such
  // pixels (the texel before, the one after and the weight of the second) are the same for every
  // row of a draw, so they are worked out once and applied to each row by LerpPixels.
  static void BilinearTaps(int width, float u0, float du, int count, std::int32_t* first,
                           std::int32_t* second, float* weight);
  // `count` RGBA float pixels from a row of RGBA floats through taps from BilinearTaps.
  static void LerpPixels(const float* row, const std::int32_t* first, const std::int32_t* second,
                         const float* weight, float* dst, int count);
  static void NearestRow(const float* row, int width, float u0, float du, float* dst, int count);
  // `count` RGBA float pixels of `src` at texture coordinates (u[i], v[i]): u to the right, v upwards,
  // 0 to 1 across the picture. An empty view gives transparent black.
  static void BilinearPoints(const PixelView& src, const float* u, const float* v, float* dst, int count);
  static void NearestPoints(const PixelView& src, const float* u, const float* v, float* dst, int count);
  // `pixels` copies of one RGBA pixel.
  static void FillBytes(std::uint8_t* dst, const std::uint8_t (&rgba)[4], std::size_t pixels);
  static void FillFloats(float* dst, const float (&rgba)[4], std::size_t pixels);
};

}  // namespace Engine
