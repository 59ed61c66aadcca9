#pragma once

#include <cstdint>

#include "engine/render/TextureFormat.h"

namespace Engine {

// One-dimensional Gaussian blur of RGBA rows, vectorised for the best instruction set of the running
// CPU (chosen at the first call). ReferenceGaussianKernels holds the same operations written plainly;
// both give identical results. Rows hold four bytes (RGBA32) or four floats (RGBAFloat) a pixel, each
// channel blurred on its own; 8-bit output is clamped and rounded as Sampler::StoreRow does. Any thread;
// each thread keeps one working row between calls, so nothing is allocated once it is large enough.
class GaussianKernels {
 public:
  static constexpr float MinSigma = 0.001f;
  static constexpr float MaxSigma = 10.0f;
  // Taps reach 3.5 sigma: the Gaussian's mass beyond that is below 0.12/255 of the picture's range.
  static constexpr int MaxRadius = 35;
  // Fixed-point weights are in 1/FixedOne steps.
  static constexpr std::int32_t FixedOne = 65536;

  // The taps of one blur, symmetric about the centre: taps[0] is the centre's weight, taps[k] that of
  // the pixels k before and k after it, for k up to `radius`. Float rows use `taps` (normalised in
  // double precision); 8-bit rows use `fixed`, which add up to exactly FixedOne, so a flat picture
  // stays exactly flat.
  struct Weights {
    int radius = 0;
    float taps[MaxRadius + 1] = {1.0f};
    std::int32_t fixed[MaxRadius + 1] = {FixedOne};
  };

  // The sampled Gaussian exp(−k² ÷ 2σ²), normalised over its taps; sigma is clamped to
  // [MinSigma, MaxSigma] (NaN counts as MinSigma, which blurs nothing).
  static Weights For(float sigma);

  // `pixels` pixels of one row, each the weighted sum of its neighbours along the row; neighbours past
  // either end are the end pixel. `from` and `to` are RGBA32 or RGBAFloat; src and dst do not overlap.
  static void Horizontal(const Weights& weights, const std::uint8_t* src, TextureFormat from,
                         std::uint8_t* dst, TextureFormat to, int pixels);
  // `pixels` pixels of one output row from the 2·radius + 1 rows around it: rows[radius] is the row at
  // the same height, rows[radius ± k] the rows k above and below, edge rows repeated by the caller.
  // Pointers may be offset into their rows, so a caller can work on a strip of columns at a time.
  static void Vertical(const Weights& weights, const std::uint8_t* const* rows, TextureFormat from,
                       std::uint8_t* dst, TextureFormat to, int pixels);
  // Two output rows, `first` and the one below it, from the 2·radius + 2 rows around them (rows[radius]
  // at the height of the first): what two Vertical calls give, with each 8-bit row read once for both.
  static void VerticalPair(const Weights& weights, const std::uint8_t* const* rows, TextureFormat from,
                           std::uint8_t* first, std::uint8_t* second, TextureFormat to, int pixels);
};

}  // namespace Engine
