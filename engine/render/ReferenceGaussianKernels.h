#pragma once

#include <cstdint>

#include "engine/render/GaussianKernels.h"

namespace Engine {

// GaussianKernels written one value at a time, with the same arithmetic in the same order: the measure
// the vectorised kernels are checked against. 8-bit rows are summed exactly in integers with the fixed
// weights, float rows as taps[0]·centre + Σ taps[k]·(before + after), k rising. Any thread.
class ReferenceGaussianKernels {
 public:
  // A fixed-point sum is read as sum × FixedScale.
  static constexpr float FixedScale = 1.0f / (255.0f * static_cast<float>(GaussianKernels::FixedOne));

  static void Horizontal(const GaussianKernels::Weights& weights, const std::uint8_t* src, TextureFormat from,
                         std::uint8_t* dst, TextureFormat to, int pixels);
  static void Vertical(const GaussianKernels::Weights& weights, const std::uint8_t* const* rows,
                       TextureFormat from, std::uint8_t* dst, TextureFormat to, int pixels);
};

}  // namespace Engine
