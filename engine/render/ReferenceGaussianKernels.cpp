/*
 * Blurs four-channel pixels along a row or across a window of rows, one channel value at a time.
 * The source format picks the arithmetic, integer sums for RGBA32 and float sums otherwise.
 * StoreFixed or StoreFloat then writes the sum in the target format, so the two formats may
 * differ.
 */
#include "engine/render/ReferenceGaussianKernels.h"

#include <algorithm>
#include <cstring>

#include "engine/render/ReferenceKernels.h"

namespace Engine {

namespace {

// Copied out with memcpy, so the row need not be aligned for floats.
float FloatAt(const std::uint8_t* row, int index) {
  float value;
  std::memcpy(&value, row + static_cast<std::size_t>(index) * sizeof value, sizeof value);
  return value;
}

void StoreFixed(std::int32_t sum, std::uint8_t* dst, TextureFormat to, int index) {
  if (to == TextureFormat::RGBA32) {
    // Adding half of FixedOne rounds a non-negative sum to nearest, where the division alone would
    // truncate.
    dst[index] = static_cast<std::uint8_t>((sum + GaussianKernels::FixedOne / 2) / GaussianKernels::FixedOne);
    return;
  }
  const float value = static_cast<float>(sum) * ReferenceGaussianKernels::FixedScale;
  std::memcpy(dst + static_cast<std::size_t>(index) * sizeof value, &value, sizeof value);
}

void StoreFloat(float sum, std::uint8_t* dst, TextureFormat to, int index) {
  if (to == TextureFormat::RGBA32) {
    dst[index] = ReferenceKernels::ToByte(sum);
    return;
  }
  std::memcpy(dst + static_cast<std::size_t>(index) * sizeof sum, &sum, sizeof sum);
}

}  // namespace

void ReferenceGaussianKernels::Horizontal(const GaussianKernels::Weights& weights, const std::uint8_t* src,
                                          TextureFormat from, std::uint8_t* dst, TextureFormat to,
                                          int pixels) {
  for (int x = 0; x < pixels; ++x) {
    for (int c = 0; c < 4; ++c) {
      // Taps past either end repeat the edge pixel: with 5 pixels, x = 4 and k = 2 read column 4.
      // With no pixels the loop never gets here, so clamp is not given a reversed range.
      const auto at = [&](int k) { return std::clamp(x + k, 0, pixels - 1) * 4 + c; };
      if (from == TextureFormat::RGBA32) {
        std::int32_t sum = weights.fixed[0] * src[at(0)];
        for (int k = 1; k <= weights.radius; ++k) sum += weights.fixed[k] * (src[at(-k)] + src[at(k)]);
        StoreFixed(sum, dst, to, x * 4 + c);
      } else {
        float sum = weights.taps[0] * FloatAt(src, at(0));
        for (int k = 1; k <= weights.radius; ++k)
          sum = sum + weights.taps[k] * (FloatAt(src, at(-k)) + FloatAt(src, at(k)));
        StoreFloat(sum, dst, to, x * 4 + c);
      }
    }
  }
}

void ReferenceGaussianKernels::Vertical(const GaussianKernels::Weights& weights,
                                        const std::uint8_t* const* rows, TextureFormat from,
                                        std::uint8_t* dst, TextureFormat to, int pixels) {
  // Rows 0 to 2r are read, centre at rows[r]: with r = 2, k = 1 pairs rows[1] with rows[3].
  // Nothing is clamped, so the caller must supply every pointer, edges included.
  const int r = weights.radius;
  for (int i = 0; i < pixels * 4; ++i) {
    if (from == TextureFormat::RGBA32) {
      std::int32_t sum = weights.fixed[0] * rows[r][i];
      for (int k = 1; k <= r; ++k) sum += weights.fixed[k] * (rows[r - k][i] + rows[r + k][i]);
      StoreFixed(sum, dst, to, i);
    } else {
      float sum = weights.taps[0] * FloatAt(rows[r], i);
      for (int k = 1; k <= r; ++k)
        sum = sum + weights.taps[k] * (FloatAt(rows[r - k], i) + FloatAt(rows[r + k], i));
      StoreFloat(sum, dst, to, i);
    }
  }
}

}  // namespace Engine
