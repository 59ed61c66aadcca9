// Compiled once per instruction set: foreach_target includes this file again for every target, and
// the dispatch at the end picks the best one the running CPU has.
#include "engine/render/GaussianKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/render/PixelKernels.h"
#include "engine/render/ReferenceGaussianKernels.h"
#include "engine/render/ReferenceKernels.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/render/GaussianKernels.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace Engine {
namespace HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET != HWY_SCALAR
// 8-bit rows are summed exactly in 32-bit integers with 16-bit weights: the pixels k before and after
// the centre are added first (9 bits), then two such sums are multiplied by their weights and added in
// one step (pmaddwd). The centre counts as a pair of itself with half its weight, which is even and
// so fits 16 bits except for the identity, which never gets here. 16-bit lanes, at most 256 bits, so
// the sums come out of the interleaving in at most two 128-bit blocks.
using D16 = hn::CappedTag<std::int16_t, 16>;
using D32 = hn::Repartition<std::int32_t, D16>;
using D8 = hn::Rebind<std::uint8_t, D16>;
using DF = hn::Rebind<float, D32>;
using V16 = hn::Vec<D16>;
using V32 = hn::Vec<D32>;

// Output channels per step of the 8-bit paths.
HWY_INLINE std::size_t FixedLanes() {
  return hn::Lanes(D16());
}

// The weights of the pairs of sums taken in one step: sum 2m in the low half, 2m + 1 in the high half,
// where sum 0 is twice the centre and sum k the pixels k before and after it.
struct FixedSteps {
  std::int32_t packed[GaussianKernels::MaxRadius / 2 + 1];
};

HWY_INLINE FixedSteps MakeSteps(const GaussianKernels::Weights& weights) {
  FixedSteps steps{};
  const auto weight = [&](int j) {
    return j == 0 ? weights.fixed[0] / 2 : j <= weights.radius ? weights.fixed[j] : 0;
  };
  for (int m = 0; 2 * m <= weights.radius; ++m) {
    steps.packed[m] = static_cast<std::int32_t>(static_cast<std::uint32_t>(weight(2 * m)) |
                                                (static_cast<std::uint32_t>(weight(2 * m + 1)) << 16));
  }
  return steps;
}

// Running sums of one step's channels. Each 128-bit block of `lo` collects the sums of its block's
// lower four channels, `hi` the upper four; lo1 and hi1 take the odd products on targets that keep
// them apart.
struct Sums {
  V32 lo, hi, lo1, hi1;
};

HWY_INLINE Sums NoSums() {
  const D32 d32;
  return {hn::Zero(d32), hn::Zero(d32), hn::Zero(d32), hn::Zero(d32)};
}

// One multiply-add step: sums a and b times their weights.
HWY_INLINE void Step(V16 a, V16 b, std::int32_t packed, Sums& sums) {
  const D16 d16;
  const D32 d32;
  const V16 w = hn::BitCast(d16, hn::Set(d32, packed));
  sums.lo = hn::ReorderWidenMulAccumulate(d32, hn::InterleaveLower(d16, a, b), w, sums.lo, sums.lo1);
  sums.hi = hn::ReorderWidenMulAccumulate(d32, hn::InterleaveUpper(d16, a, b), w, sums.hi, sums.hi1);
}

HWY_INLINE void StoreFixed(V32 sum, TextureFormat to, std::uint8_t* HWY_RESTRICT out) {
  const D32 d32;
  if (to == TextureFormat::RGBA32) {
    const hn::Rebind<std::uint8_t, D32> d8;
    const V32 rounded = hn::ShiftRight<16>(hn::Add(sum, hn::Set(d32, GaussianKernels::FixedOne / 2)));
    hn::StoreU(hn::DemoteTo(d8, rounded), d8, out);
    return;
  }
  const DF df;
  const auto value = hn::Mul(hn::ConvertTo(df, sum), hn::Set(df, ReferenceGaussianKernels::FixedScale));
  hn::StoreU(value, df, reinterpret_cast<float*>(out));
}

// Writes one step's sums in channel order from `out` on.
HWY_INLINE void StoreSums(const Sums& sums, TextureFormat to, std::uint8_t* HWY_RESTRICT out) {
  const D32 d32;
  const V32 lo = hn::RearrangeToOddPlusEven(sums.lo, sums.lo1);
  const V32 hi = hn::RearrangeToOddPlusEven(sums.hi, sums.hi1);
  const std::size_t half = hn::Lanes(d32) * (to == TextureFormat::RGBA32 ? 1 : sizeof(float));
  if constexpr (hn::MaxLanes(D32()) > 4) {
    StoreFixed(hn::ConcatLowerLower(d32, hi, lo), to, out);
    StoreFixed(hn::ConcatUpperUpper(d32, hi, lo), to, out + half);
  } else {
    StoreFixed(lo, to, out);
    StoreFixed(hi, to, out + half);
  }
}

// One step of output channels, written from `out` on. `load(k)` gives the pixels at offset k as 16-bit
// lanes; radius is at least 1 here.
template <class Load>
HWY_INLINE void FixedStep(const FixedSteps& steps, int radius, Load& load, TextureFormat to,
                          std::uint8_t* HWY_RESTRICT out) {
  Sums sums = NoSums();
  const auto pair = [&](int k) { return hn::Add(load(-k), load(k)); };
  const V16 centre = load(0);
  Step(hn::Add(centre, centre), pair(1), steps.packed[0], sums);
  int k = 2;
  for (int m = 1; k < radius; ++m, k += 2) Step(pair(k), pair(k + 1), steps.packed[m], sums);
  if (k == radius) Step(pair(k), hn::Zero(D16()), steps.packed[k / 2], sums);
  StoreSums(sums, to, out);
}

// The same step for two output rows, one below the other, from the 2·radius + 2 rows around them:
// `load(j)` gives row j of them. Row j serves the first output as the partner of row 2·radius − j and
// the second as that of row 2·radius + 2 − j, so every row is loaded once for both.
template <class Load>
HWY_INLINE void FixedPairStep(const FixedSteps& steps, int radius, Load& load, TextureFormat to,
                              std::uint8_t* HWY_RESTRICT first, std::uint8_t* HWY_RESTRICT second) {
  Sums a = NoSums(), b = NoSums();
  // Before tap k: below = row radius − (k − 1), above = row radius + k.
  V16 below = load(radius);
  V16 above = load(radius + 1);
  const V16 twiceA = hn::Add(below, below);
  const V16 twiceB = hn::Add(above, above);
  const auto tap = [&](int k, V16& forA, V16& forB) {
    const V16 nextBelow = load(radius - k);
    const V16 nextAbove = load(radius + k + 1);
    forA = hn::Add(nextBelow, above);
    forB = hn::Add(below, nextAbove);
    below = nextBelow;
    above = nextAbove;
  };
  V16 a1, b1, a2, b2;
  tap(1, a1, b1);
  Step(twiceA, a1, steps.packed[0], a);
  Step(twiceB, b1, steps.packed[0], b);
  int k = 2;
  for (int m = 1; k < radius; ++m, k += 2) {
    tap(k, a1, b1);
    tap(k + 1, a2, b2);
    Step(a1, a2, steps.packed[m], a);
    Step(b1, b2, steps.packed[m], b);
  }
  if (k == radius) {
    tap(k, a1, b1);
    Step(a1, hn::Zero(D16()), steps.packed[k / 2], a);
    Step(b1, hn::Zero(D16()), steps.packed[k / 2], b);
  }
  StoreSums(a, to, first);
  StoreSums(b, to, second);
}

#endif  // HWY_TARGET != HWY_SCALAR

// Float rows: the same sums as the reference, lane by lane.
template <class D, class Load>
HWY_INLINE hn::Vec<D> FloatSum(D d, const GaussianKernels::Weights& weights, Load& load) {
  auto sum = hn::Mul(hn::Set(d, weights.taps[0]), load(0));
  for (int k = 1; k <= weights.radius; ++k)
    sum = hn::Add(sum, hn::Mul(hn::Set(d, weights.taps[k]), hn::Add(load(-k), load(k))));
  return sum;
}

template <class D>
HWY_INLINE void StoreFloat(D d, hn::Vec<D> sum, TextureFormat to, std::uint8_t* HWY_RESTRICT out) {
  if (to == TextureFormat::RGBAFloat) {
    hn::StoreU(sum, d, reinterpret_cast<float*>(out));
    return;
  }
  const hn::Rebind<std::uint8_t, D> d8;
  const hn::Rebind<std::int32_t, D> di;
  const auto zero = hn::Zero(d);
  const auto clamped = hn::IfThenElse(hn::Gt(sum, zero), hn::Min(sum, hn::Set(d, 1.0f)), zero);
  const auto scaled = hn::Add(hn::Mul(clamped, hn::Set(d, 255.0f)), hn::Set(d, 0.5f));
  hn::StoreU(hn::DemoteTo(d8, hn::ConvertTo(di, scaled)), d8, out);
}

// Room past the end of a padded row, so the last step may read a whole vector.
constexpr std::size_t SlackValues = 64;

// `padded`: the row with `radius` copies of its end pixels before and after it and SlackValues more
// after those. The last step is written to a stack buffer and only its valid part copied.
void HorizontalPadded(const GaussianKernels::Weights& weights, const std::uint8_t* HWY_RESTRICT padded,
                      TextureFormat from, std::uint8_t* HWY_RESTRICT dst, TextureFormat to, int pixels) {
  const std::size_t values = static_cast<std::size_t>(pixels) * 4;
  const std::size_t outBytes = to == TextureFormat::RGBA32 ? 1 : sizeof(float);
  const std::size_t centre = static_cast<std::size_t>(weights.radius) * 4;
  alignas(64) std::uint8_t last[SlackValues * sizeof(float)];
  std::size_t i = 0;
  if (from == TextureFormat::RGBA32) {
#if HWY_TARGET == HWY_SCALAR
    // One-lane vectors cannot hold the pairs the 8-bit sums multiply.
    ReferenceGaussianKernels::Horizontal(weights, padded + centre, from, dst, to, pixels);
#else
    const FixedSteps steps = MakeSteps(weights);
    const std::size_t n = FixedLanes();
    auto load = [&](int k) {
      return hn::PromoteTo(D16(), hn::LoadU(D8(), padded + centre + i + static_cast<std::ptrdiff_t>(k) * 4));
    };
    for (; i + n <= values; i += n) FixedStep(steps, weights.radius, load, to, dst + i * outBytes);
    if (i < values) {
      FixedStep(steps, weights.radius, load, to, last);
      std::memcpy(dst + i * outBytes, last, (values - i) * outBytes);
    }
#endif
    return;
  }
  const hn::ScalableTag<float> d;
  const std::size_t n = hn::Lanes(d);
  const float* row = reinterpret_cast<const float*>(padded) + centre;
  auto load = [&](int k) { return hn::LoadU(d, row + i + static_cast<std::ptrdiff_t>(k) * 4); };
  for (; i + n <= values; i += n) StoreFloat(d, FloatSum(d, weights, load), to, dst + i * outBytes);
  if (i < values) {
    StoreFloat(d, FloatSum(d, weights, load), to, last);
    std::memcpy(dst + i * outBytes, last, (values - i) * outBytes);
  }
}

// The values left after the whole steps go through the reference, which does the same arithmetic,
// so no read passes the end of a row.
void VerticalRest(const GaussianKernels::Weights& weights, const std::uint8_t* const* rows,
                  TextureFormat from, std::uint8_t* dst, TextureFormat to, std::size_t done,
                  std::size_t values) {
  if (done == values) return;
  const std::size_t inBytes = from == TextureFormat::RGBA32 ? 1 : sizeof(float);
  const std::size_t outBytes = to == TextureFormat::RGBA32 ? 1 : sizeof(float);
  const std::uint8_t* rest[2 * GaussianKernels::MaxRadius + 1];
  for (int k = 0; k <= 2 * weights.radius; ++k) rest[k] = rows[k] + done * inBytes;
  ReferenceGaussianKernels::Vertical(weights, rest, from, dst + done * outBytes, to,
                                     static_cast<int>((values - done) / 4));
}

void VerticalRows(const GaussianKernels::Weights& weights, const std::uint8_t* const* HWY_RESTRICT rows,
                  TextureFormat from, std::uint8_t* HWY_RESTRICT dst, TextureFormat to, int pixels) {
  const std::size_t values = static_cast<std::size_t>(pixels) * 4;
  const std::size_t outBytes = to == TextureFormat::RGBA32 ? 1 : sizeof(float);
  const int r = weights.radius;
  std::size_t i = 0;
  if (from == TextureFormat::RGBA32) {
#if HWY_TARGET != HWY_SCALAR
    const FixedSteps steps = MakeSteps(weights);
    const std::size_t n = FixedLanes();
    auto load = [&](int k) { return hn::PromoteTo(D16(), hn::LoadU(D8(), rows[r + k] + i)); };
    for (; i + n <= values; i += n) FixedStep(steps, r, load, to, dst + i * outBytes);
#endif
  } else {
    const hn::ScalableTag<float> d;
    const std::size_t n = hn::Lanes(d);
    auto load = [&](int k) { return hn::LoadU(d, reinterpret_cast<const float*>(rows[r + k]) + i); };
    for (; i + n <= values; i += n) StoreFloat(d, FloatSum(d, weights, load), to, dst + i * outBytes);
  }
  VerticalRest(weights, rows, from, dst, to, i, values);
}

void VerticalPairRows(const GaussianKernels::Weights& weights, const std::uint8_t* const* HWY_RESTRICT rows,
                      TextureFormat from, std::uint8_t* HWY_RESTRICT first, std::uint8_t* HWY_RESTRICT second,
                      TextureFormat to, int pixels) {
  std::size_t i = 0;
  const std::size_t values = static_cast<std::size_t>(pixels) * 4;
#if HWY_TARGET != HWY_SCALAR
  if (from == TextureFormat::RGBA32) {
    const std::size_t outBytes = to == TextureFormat::RGBA32 ? 1 : sizeof(float);
    const FixedSteps steps = MakeSteps(weights);
    const std::size_t n = FixedLanes();
    auto load = [&](int j) { return hn::PromoteTo(D16(), hn::LoadU(D8(), rows[j] + i)); };
    for (; i + n <= values; i += n)
      FixedPairStep(steps, weights.radius, load, to, first + i * outBytes, second + i * outBytes);
  }
#endif
  // Float rows and what is left: one output row at a time.
  if (i == 0) {
    VerticalRows(weights, rows, from, first, to, pixels);
    VerticalRows(weights, rows + 1, from, second, to, pixels);
    return;
  }
  VerticalRest(weights, rows, from, first, to, i, values);
  VerticalRest(weights, rows + 1, from, second, to, i, values);
}

}  // namespace HWY_NAMESPACE
}  // namespace Engine
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Engine {

HWY_EXPORT(HorizontalPadded);
HWY_EXPORT(VerticalRows);
HWY_EXPORT(VerticalPairRows);

namespace {

// The calling thread's padded row, grown to the largest size asked for and then reused.
std::uint8_t* PaddedRow(std::size_t bytes) {
  thread_local std::vector<std::uint8_t> row;
  if (row.size() < bytes) row.resize(bytes);
  return row.data();
}

bool IsIdentity(const GaussianKernels::Weights& weights, TextureFormat from) {
  return from == TextureFormat::RGBA32 && weights.fixed[0] == GaussianKernels::FixedOne;
}

// 8-bit rows when nothing is blurred: the values converted as the fixed-point sums would give them.
void Convert(const std::uint8_t* src, std::uint8_t* dst, TextureFormat to, int pixels) {
  const std::size_t values = static_cast<std::size_t>(pixels) * 4;
  if (to == TextureFormat::RGBA32) {
    PixelKernels::CopyBytes(src, dst, values);
  } else {
    PixelKernels::BytesToFloats(src, reinterpret_cast<float*>(dst), values);
  }
}

// Rounds each weight down, then hands the missing steps to the taps that lost the most, so the
// weights add up to exactly FixedOne and each is within a step of its exact value.
void Quantise(const double* exact, int radius, std::int32_t* fixed) {
  double remainder[GaussianKernels::MaxRadius + 1];
  std::int64_t total = 0;
  for (int k = 0; k <= radius; ++k) {
    const double scaled = exact[k] * GaussianKernels::FixedOne;
    fixed[k] = static_cast<std::int32_t>(std::floor(scaled));
    remainder[k] = scaled - fixed[k];
    total += k == 0 ? fixed[k] : 2 * static_cast<std::int64_t>(fixed[k]);
  }
  std::int64_t missing = GaussianKernels::FixedOne - total;
  // Taps other than the centre come in pairs, so an odd step can only go to the centre.
  if (missing % 2 != 0) {
    ++fixed[0];
    --missing;
  }
  while (missing >= 2) {
    int best = 0;
    for (int k = 1; k <= radius; ++k) {
      if (remainder[k] > (best == 0 ? -1.0 : remainder[best])) best = k;
    }
    if (best == 0) break;
    ++fixed[best];
    remainder[best] = -2.0;
    missing -= 2;
  }
  fixed[0] += static_cast<std::int32_t>(missing);
}

}  // namespace

GaussianKernels::Weights GaussianKernels::For(float sigma) {
  const double s = std::isnan(sigma) ? MinSigma : std::clamp(sigma, MinSigma, MaxSigma);
  int radius = std::min(MaxRadius, static_cast<int>(std::ceil(3.5 * s)));
  double exact[MaxRadius + 1];
  double total = 0.0;
  for (int k = 0; k <= radius; ++k) {
    exact[k] = std::exp(-static_cast<double>(k) * k / (2.0 * s * s));
    total += k == 0 ? exact[k] : 2.0 * exact[k];
  }
  for (int k = 0; k <= radius; ++k) exact[k] /= total;
  // Taps too small for a float add nothing; leaving them out keeps the smallest sigmas exact copies.
  while (radius > 0 && static_cast<float>(exact[radius]) == 0.0f) --radius;
  Weights weights;
  weights.radius = radius;
  for (int k = 0; k <= radius; ++k) weights.taps[k] = static_cast<float>(exact[k]);
  Quantise(exact, radius, weights.fixed);
  return weights;
}

void GaussianKernels::Horizontal(const Weights& weights, const std::uint8_t* src, TextureFormat from,
                                 std::uint8_t* dst, TextureFormat to, int pixels) {
  if (pixels <= 0) return;
  if (IsIdentity(weights, from)) {
    Convert(src, dst, to, pixels);
    return;
  }
  const std::size_t pixelBytes = BytesPerPixel(from);
  const std::size_t valueBytes = pixelBytes / 4;
  const std::size_t radius = static_cast<std::size_t>(weights.radius);
  const std::size_t rowBytes = static_cast<std::size_t>(pixels) * pixelBytes;
  std::uint8_t* padded = PaddedRow(rowBytes + 2 * radius * pixelBytes + 64 * valueBytes);
  std::uint8_t* row = padded + radius * pixelBytes;
  PixelKernels::CopyBytes(src, row, rowBytes);
  const std::uint8_t* first = src;
  const std::uint8_t* end = src + rowBytes - pixelBytes;
  for (std::size_t k = 0; k < radius; ++k) std::memcpy(padded + k * pixelBytes, first, pixelBytes);
  // Past the end: the edge pixel for the taps, then more of it as slack for the last vector's reads.
  const std::size_t after = radius + 64 / 4;
  for (std::size_t k = 0; k < after; ++k) std::memcpy(row + rowBytes + k * pixelBytes, end, pixelBytes);
  HWY_DYNAMIC_DISPATCH(HorizontalPadded)(weights, padded, from, dst, to, pixels);
}

void GaussianKernels::Vertical(const Weights& weights, const std::uint8_t* const* rows, TextureFormat from,
                               std::uint8_t* dst, TextureFormat to, int pixels) {
  if (pixels <= 0) return;
  if (IsIdentity(weights, from)) {
    Convert(rows[weights.radius], dst, to, pixels);
    return;
  }
  HWY_DYNAMIC_DISPATCH(VerticalRows)(weights, rows, from, dst, to, pixels);
}

void GaussianKernels::VerticalPair(const Weights& weights, const std::uint8_t* const* rows,
                                   TextureFormat from, std::uint8_t* first, std::uint8_t* second,
                                   TextureFormat to, int pixels) {
  if (pixels <= 0) return;
  if (IsIdentity(weights, from)) {
    Convert(rows[weights.radius], first, to, pixels);
    Convert(rows[weights.radius + 1], second, to, pixels);
    return;
  }
  HWY_DYNAMIC_DISPATCH(VerticalPairRows)(weights, rows, from, first, second, to, pixels);
}

}  // namespace Engine
#endif  // HWY_ONCE
