/*
 * Converts, blends and samples pixels with plain scalar loops. The row functions work on bare
 * arrays the caller owns, while the point functions and Blit take picture views and read through
 * Texel, which turns any of the three formats into four floats; Store is its counterpart for
 * writing. LinearTaps and NearestTap choose the texels and the weight, and Bilinear blends them.
 * Nothing is kept between calls, so they need no order.
 */
#include "engine/render/ReferenceKernels.h"

#include <algorithm>
#include <cstring>

#include "engine/render/Taps.h"

namespace Engine {

namespace {

// The four texels around a sample point, blended down the column first, then along the row.
void Bilinear(const PixelView& src, const Taps& tx, const Taps& ty, float* out) {
  float t00[4], t01[4], t10[4], t11[4];
  ReferenceKernels::Texel(src, tx.first, ty.first, t00);
  ReferenceKernels::Texel(src, tx.first, ty.second, t01);
  ReferenceKernels::Texel(src, tx.second, ty.first, t10);
  ReferenceKernels::Texel(src, tx.second, ty.second, t11);
  for (int c = 0; c < 4; ++c) {
    // The order matters to the last bit, since blending along the row first would round
    // differently. Column values 0.2 and 0.6 with a weight of 0.25 give 0.3.
    const float c0 = t00[c] + (t01[c] - t00[c]) * ty.weight;
    const float c1 = t10[c] + (t11[c] - t10[c]) * ty.weight;
    out[c] = c0 + (c1 - c0) * tx.weight;
  }
}

// Unlike Texel this does not clamp, so x and y must lie inside dst. RGB24 drops the alpha, and
// float pixels are copied unchanged, so values outside 0 to 1 survive there.
void Store(const float (&rgba)[4], const MutablePixelView& dst, int x, int y) {
  std::uint8_t* row = dst.Row(y);
  switch (dst.format) {
    case TextureFormat::RGB24:
      for (int c = 0; c < 3; ++c) row[x * 3 + c] = ReferenceKernels::ToByte(rgba[c]);
      break;
    case TextureFormat::RGBA32:
      for (int c = 0; c < 4; ++c) row[x * 4 + c] = ReferenceKernels::ToByte(rgba[c]);
      break;
    case TextureFormat::RGBAFloat:
      std::memcpy(row + static_cast<std::size_t>(x) * 16, rgba, 16);
      break;
  }
}

}  // namespace

std::uint8_t ReferenceKernels::ToByte(float value) {
  // A NaN fails the first comparison and becomes 0, so the cast below never sees a value it cannot
  // represent.
  const float c = value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
  // Adding a half makes the truncating cast round to nearest: 0.5 gives 128.0 and so 128, while
  // 1.0 gives 255.5 and so 255.
  return static_cast<std::uint8_t>(c * 255.0f + 0.5f);
}

void ReferenceKernels::CopyBytes(const std::uint8_t* src, std::uint8_t* dst, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) dst[i] = src[i];
}

void ReferenceKernels::BytesToFloats(const std::uint8_t* src, float* dst, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) dst[i] = static_cast<float>(src[i]) * ByteScale;
}

void ReferenceKernels::FloatsToBytes(const float* src, std::uint8_t* dst, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) dst[i] = ToByte(src[i]);
}

// The two buffers must not overlap: the alpha of pixel 0 lands on byte 3, where the red of pixel 1
// would still be waiting to be read.
void ReferenceKernels::RgbToRgba(const std::uint8_t* rgb, std::uint8_t* rgba, std::size_t pixels) {
  for (std::size_t i = 0; i < pixels; ++i) {
    rgba[i * 4] = rgb[i * 3];
    rgba[i * 4 + 1] = rgb[i * 3 + 1];
    rgba[i * 4 + 2] = rgb[i * 3 + 2];
    rgba[i * 4 + 3] = 255;
  }
}

void ReferenceKernels::RgbaToRgb(const std::uint8_t* rgba, std::uint8_t* rgb, std::size_t pixels) {
  for (std::size_t i = 0; i < pixels; ++i) {
    rgb[i * 3] = rgba[i * 4];
    rgb[i * 3 + 1] = rgba[i * 4 + 1];
    rgb[i * 3 + 2] = rgba[i * 4 + 2];
  }
}

void ReferenceKernels::LerpBytes(const std::uint8_t* a, const std::uint8_t* b, float t, float* dst,
                                 std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const float fa = static_cast<float>(a[i]) * ByteScale;
    const float fb = static_cast<float>(b[i]) * ByteScale;
    dst[i] = fa + (fb - fa) * t;
  }
}

void ReferenceKernels::LerpFloats(const float* a, const float* b, float t, float* dst, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) dst[i] = a[i] + (b[i] - a[i]) * t;
}

void ReferenceKernels::BilinearTaps(int width, float u0, float du, int count, std::int32_t* first,
                                    std::int32_t* second, float* weight) {
  for (int i = 0; i < count; ++i) {
    // Each position is worked out from i instead of by repeated addition, so rounding errors do
    // not pile up along the row.
    const float u = u0 + static_cast<float>(i) * du;
    // Texel centres lie at half positions, so taking off 0.5 makes whole numbers mean centres:
    // with width 4, u = 0.375 gives 1.5 - 0.5 = 1, the centre of texel 1.
    const Taps taps = LinearTaps(u * static_cast<float>(width) - 0.5f, width);
    first[i] = taps.first;
    second[i] = taps.second;
    weight[i] = taps.weight;
  }
}

void ReferenceKernels::LerpPixels(const float* row, const std::int32_t* first, const std::int32_t* second,
                                  const float* weight, float* dst, int count) {
  for (int i = 0; i < count; ++i) {
    for (int c = 0; c < 4; ++c) {
      // The taps are pixel indices, hence the factor 4, and they must have been made for this
      // row's width or the reads may run past its end.
      const float p0 = row[first[i] * 4 + c];
      const float p1 = row[second[i] * 4 + c];
      dst[i * 4 + c] = p0 + (p1 - p0) * weight[i];
    }
  }
}

void ReferenceKernels::NearestRow(const float* row, int width, float u0, float du, float* dst, int count) {
  for (int i = 0; i < count; ++i) {
    const float u = u0 + static_cast<float>(i) * du;
    // No half is taken off here, because texel x covers x up to x + 1: u = 0.375 over width 4 is
    // 1.5, inside texel 1.
    const int x = NearestTap(u * static_cast<float>(width), width);
    for (int c = 0; c < 4; ++c) dst[i * 4 + c] = row[x * 4 + c];
  }
}

void ReferenceKernels::Texel(const PixelView& src, int x, int y, float (&rgba)[4]) {
  // Needs at least one texel: with a width or height of 0 the upper bound would fall below the
  // lower one, which std::clamp does not allow. The callers here test Empty() first.
  x = std::clamp(x, 0, src.width - 1);
  y = std::clamp(y, 0, src.height - 1);
  const std::uint8_t* row = src.Row(y);
  switch (src.format) {
    case TextureFormat::RGB24:
      for (int c = 0; c < 3; ++c) rgba[c] = static_cast<float>(row[x * 3 + c]) * ByteScale;
      rgba[3] = 1.0f;
      break;
    case TextureFormat::RGBA32:
      for (int c = 0; c < 4; ++c) rgba[c] = static_cast<float>(row[x * 4 + c]) * ByteScale;
      break;
    case TextureFormat::RGBAFloat:
      std::memcpy(rgba, row + static_cast<std::size_t>(x) * 16, 16);
      break;
  }
}

void ReferenceKernels::BilinearPoints(const PixelView& src, const float* u, const float* v, float* dst,
                                      int count) {
  if (src.Empty()) {
    std::fill(dst, dst + static_cast<std::size_t>(count) * 4, 0.0f);
    return;
  }
  for (int i = 0; i < count; ++i) {
    const Taps tx = LinearTaps(u[i] * static_cast<float>(src.width) - 0.5f, src.width);
    // v grows upwards but rows count from the top, so it is flipped: with height 4, v = 0.875
    // gives 0.125 * 4 - 0.5 = 0, the centre of the top row.
    const Taps ty = LinearTaps((1.0f - v[i]) * static_cast<float>(src.height) - 0.5f, src.height);
    Bilinear(src, tx, ty, dst + i * 4);
  }
}

void ReferenceKernels::NearestPoints(const PixelView& src, const float* u, const float* v, float* dst,
                                     int count) {
  if (src.Empty()) {
    std::fill(dst, dst + static_cast<std::size_t>(count) * 4, 0.0f);
    return;
  }
  for (int i = 0; i < count; ++i) {
    const int x = NearestTap(u[i] * static_cast<float>(src.width), src.width);
    const int y = NearestTap((1.0f - v[i]) * static_cast<float>(src.height), src.height);
    float texel[4];
    Texel(src, x, y, texel);
    std::memcpy(dst + static_cast<std::size_t>(i) * 4, texel, sizeof texel);
  }
}

void ReferenceKernels::FillBytes(std::uint8_t* dst, const std::uint8_t (&rgba)[4], std::size_t pixels) {
  for (std::size_t i = 0; i < pixels; ++i) std::memcpy(dst + i * 4, rgba, 4);
}

void ReferenceKernels::FillFloats(float* dst, const float (&rgba)[4], std::size_t pixels) {
  for (std::size_t i = 0; i < pixels; ++i) std::memcpy(dst + i * 4, rgba, 16);
}

void ReferenceKernels::Blit(const PixelView& src, const MutablePixelView& dst) {
  if (dst.Empty()) return;
  if (src.Empty()) {
    for (int y = 0; y < dst.height; ++y) {
      std::memset(dst.Row(y), 0, static_cast<std::size_t>(dst.width) * BytesPerPixel(dst.format));
    }
    return;
  }
  const bool sameSize = src.width == dst.width && src.height == dst.height;
  const float u0 = 0.5f / static_cast<float>(dst.width);
  const float du = 1.0f / static_cast<float>(dst.width);
  for (int y = 0; y < dst.height; ++y) {
    const float t = (static_cast<float>(y) + 0.5f) / static_cast<float>(dst.height);
    // With 4 source rows and 2 target rows, row 0 has t = 0.25 and position 0.5, an equal mix of
    // source rows 0 and 1.
    const Taps ty = LinearTaps(t * static_cast<float>(src.height) - 0.5f, src.height);
    for (int x = 0; x < dst.width; ++x) {
      float out[4];
      if (sameSize) {
        Texel(src, x, y, out);
      } else {
        const float u = u0 + static_cast<float>(x) * du;
        const Taps tx = LinearTaps(u * static_cast<float>(src.width) - 0.5f, src.width);
        Bilinear(src, tx, ty, out);
      }
      Store(out, dst, x, y);
    }
  }
}

}  // namespace Engine
