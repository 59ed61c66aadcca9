// Compiled once per instruction set: foreach_target includes this file again for every target, and
// the dispatch at the end picks the best one the running CPU has.
#include "engine/render/PixelKernels.h"

#include <algorithm>
#include <cstring>

#include "engine/render/ReferenceKernels.h"

#undef HWY_TARGET_INCLUDE
// foreach_target.h includes this path again for each further target, so it must name this very
// file, and the file can have no include guard.
#define HWY_TARGET_INCLUDE "engine/render/PixelKernels.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

// Turns on the current target's instructions for the functions up to HWY_AFTER_NAMESPACE.
// HWY_NAMESPACE has a different name on each pass, so the copies of a kernel do not collide.
HWY_BEFORE_NAMESPACE();
namespace Engine {
namespace HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

// Every loop does whole vectors first and the rest with one-lane vectors, so the leftover values
// go through the same arithmetic as the others.

template <class D>
HWY_INLINE hn::Vec<D> LoadBytesAsFloats(D d, const std::uint8_t* HWY_RESTRICT src) {
  // Rebind keeps the lane count of d, so exactly Lanes(d) bytes are read; a one-lane d reads a
  // single byte and cannot run past the end of a row.
  const hn::Rebind<std::uint8_t, D> d8;
  const hn::Rebind<std::int32_t, D> di;
  return hn::Mul(hn::ConvertTo(d, hn::PromoteTo(di, hn::LoadU(d8, src))),
                 hn::Set(d, ReferenceKernels::ByteScale));
}

template <class D>
HWY_INLINE void StoreFloatsAsBytes(D d, hn::Vec<D> v, std::uint8_t* HWY_RESTRICT dst) {
  const hn::Rebind<std::uint8_t, D> d8;
  const hn::Rebind<std::int32_t, D> di;
  const auto zero = hn::Zero(d);
  // Gt is false for NaN, so such a lane takes zero and whatever Min makes of it is dropped.
  const auto clamped = hn::IfThenElse(hn::Gt(v, zero), hn::Min(v, hn::Set(d, 1.0f)), zero);
  // The conversion to integers truncates, so the added 0.5 rounds to nearest: 0.5 becomes 127.5,
  // then 128.0, and is stored as 128; 1.0 becomes 255.5 and is stored as 255.
  const auto scaled = hn::Add(hn::Mul(clamped, hn::Set(d, 255.0f)), hn::Set(d, 0.5f));
  hn::StoreU(hn::DemoteTo(d8, hn::ConvertTo(di, scaled)), d8, dst);
}

template <class D>
HWY_INLINE hn::Vec<D> Lerp(D d, hn::Vec<D> a, hn::Vec<D> b, float t) {
  // Mul and Add stay separate: a fused multiply-add rounds once instead of twice, so results could
  // differ between targets. t is not clamped.
  return hn::Add(a, hn::Mul(hn::Sub(b, a), hn::Set(d, t)));
}

void CopyBytes(const std::uint8_t* HWY_RESTRICT src, std::uint8_t* HWY_RESTRICT dst, std::size_t count) {
  const hn::ScalableTag<std::uint8_t> d;
  const std::size_t n = hn::Lanes(d);
  std::size_t i = 0;
  // Four vectors a turn, then single ones, then memcpy for less than one vector. With 32-byte
  // vectors, 200 bytes go as 128, 64 and 8.
  for (; i + 4 * n <= count; i += 4 * n) {
    const auto a = hn::LoadU(d, src + i);
    const auto b = hn::LoadU(d, src + i + n);
    const auto c = hn::LoadU(d, src + i + 2 * n);
    const auto e = hn::LoadU(d, src + i + 3 * n);
    hn::StoreU(a, d, dst + i);
    hn::StoreU(b, d, dst + i + n);
    hn::StoreU(c, d, dst + i + 2 * n);
    hn::StoreU(e, d, dst + i + 3 * n);
  }
  for (; i + n <= count; i += n) hn::StoreU(hn::LoadU(d, src + i), d, dst + i);
  if (i < count) std::memcpy(dst + i, src + i, count - i);
}

void BytesToFloats(const std::uint8_t* HWY_RESTRICT src, float* HWY_RESTRICT dst, std::size_t count) {
  const hn::ScalableTag<float> d;
  const hn::CappedTag<float, 1> d1;
  const std::size_t n = hn::Lanes(d);
  std::size_t i = 0;
  // With 8 lanes and 19 values, two turns cover 16 and the one-lane loop does the last 3, touching
  // nothing past count.
  for (; i + n <= count; i += n) hn::StoreU(LoadBytesAsFloats(d, src + i), d, dst + i);
  for (; i < count; ++i) hn::StoreU(LoadBytesAsFloats(d1, src + i), d1, dst + i);
}

void FloatsToBytes(const float* HWY_RESTRICT src, std::uint8_t* HWY_RESTRICT dst, std::size_t count) {
  const hn::ScalableTag<float> d;
  const hn::CappedTag<float, 1> d1;
  const std::size_t n = hn::Lanes(d);
  std::size_t i = 0;
  for (; i + n <= count; i += n) StoreFloatsAsBytes(d, hn::LoadU(d, src + i), dst + i);
  for (; i < count; ++i) StoreFloatsAsBytes(d1, hn::LoadU(d1, src + i), dst + i);
}

void RgbToRgba(const std::uint8_t* HWY_RESTRICT rgb, std::uint8_t* HWY_RESTRICT rgba, std::size_t pixels) {
  const hn::ScalableTag<std::uint8_t> d;
  const std::size_t n = hn::Lanes(d);
  const auto opaque = hn::Set(d, 255);
  std::size_t i = 0;
  // n counts pixels here, one vector of bytes per channel, so a turn reads 3n bytes and writes 4n.
  for (; i + n <= pixels; i += n) {
    hn::Vec<decltype(d)> r, g, b;
    hn::LoadInterleaved3(d, rgb + i * 3, r, g, b);
    hn::StoreInterleaved4(r, g, b, opaque, d, rgba + i * 4);
  }
  // Fewer than n pixels are left, possibly none; each side is offset by its own pixel size.
  ReferenceKernels::RgbToRgba(rgb + i * 3, rgba + i * 4, pixels - i);
}

void RgbaToRgb(const std::uint8_t* HWY_RESTRICT rgba, std::uint8_t* HWY_RESTRICT rgb, std::size_t pixels) {
  const hn::ScalableTag<std::uint8_t> d;
  const std::size_t n = hn::Lanes(d);
  std::size_t i = 0;
  for (; i + n <= pixels; i += n) {
    hn::Vec<decltype(d)> r, g, b, a;
    hn::LoadInterleaved4(d, rgba + i * 4, r, g, b, a);
    hn::StoreInterleaved3(r, g, b, d, rgb + i * 3);
  }
  ReferenceKernels::RgbaToRgb(rgba + i * 4, rgb + i * 3, pixels - i);
}

void LerpBytes(const std::uint8_t* HWY_RESTRICT a, const std::uint8_t* HWY_RESTRICT b, float t,
               float* HWY_RESTRICT dst, std::size_t count) {
  const hn::ScalableTag<float> d;
  const hn::CappedTag<float, 1> d1;
  const std::size_t n = hn::Lanes(d);
  std::size_t i = 0;
  for (; i + n <= count; i += n) {
    // Both inputs are scaled before mixing, so dst holds floats, not byte values: 0 and 255 at t =
    // 0.25 give about 0.25.
    hn::StoreU(Lerp(d, LoadBytesAsFloats(d, a + i), LoadBytesAsFloats(d, b + i), t), d, dst + i);
  }
  for (; i < count; ++i) {
    hn::StoreU(Lerp(d1, LoadBytesAsFloats(d1, a + i), LoadBytesAsFloats(d1, b + i), t), d1, dst + i);
  }
}

void LerpFloats(const float* HWY_RESTRICT a, const float* HWY_RESTRICT b, float t, float* HWY_RESTRICT dst,
                std::size_t count) {
  const hn::ScalableTag<float> d;
  const hn::CappedTag<float, 1> d1;
  const std::size_t n = hn::Lanes(d);
  std::size_t i = 0;
  for (; i + n <= count; i += n) hn::StoreU(Lerp(d, hn::LoadU(d, a + i), hn::LoadU(d, b + i), t), d, dst + i);
  for (; i < count; ++i) hn::StoreU(Lerp(d1, hn::LoadU(d1, a + i), hn::LoadU(d1, b + i), t), d1, dst + i);
}

// Bilinear taps along one axis; NaN counts as the first texel.
struct Taps {
  int first;
  int second;
  float weight;
};

// Position counts texels, with 0 at the centre of the first. Clamping comes before the split, so
// both indices stay inside the row: with size 4, 1.25 gives texels 1 and 2 at weight 0.25, while
// 3.5 becomes 3 and gives 3, 3 and 0. Size must be at least 1.
HWY_INLINE Taps LinearTaps(float position, int size) {
  const float last = static_cast<float>(size - 1);
  const float s = position > 0.0f ? (position < last ? position : last) : 0.0f;
  const int first = static_cast<int>(s);
  return {first, std::min(first + 1, size - 1), s - static_cast<float>(first)};
}

// Texel edges lie at whole positions here, so truncating picks the texel: with size 4, 2.7 gives
// 2, 4.0 gives 3, and a negative or NaN gives 0. Comparing first keeps values an int cannot hold
// away from the cast.
HWY_INLINE int NearestTap(float position, int size) {
  return position > 0.0f ? (position < static_cast<float>(size) ? static_cast<int>(position) : size - 1) : 0;
}

// One RGBA pixel per vector (four lanes on every x86 target; smaller targets take it in parts).
using PixelTag = hn::CappedTag<float, 4>;

// The vector form of LinearTaps, for output pixels i to i + Lanes(d) - 1.
template <class D>
HWY_INLINE void TapsStep(D d, int width, float u0, float du, std::size_t i, std::int32_t* HWY_RESTRICT first,
                         std::int32_t* HWY_RESTRICT second, float* HWY_RESTRICT weight) {
  const hn::Rebind<std::int32_t, D> di;
  // u is worked out from the pixel's index, not by adding du again and again, so rounding errors
  // do not pile up along the row.
  const auto index = hn::ConvertTo(d, hn::Iota(di, static_cast<std::int32_t>(i)));
  const auto u = hn::Add(hn::Set(d, u0), hn::Mul(index, hn::Set(d, du)));
  // Half a texel is taken off to put 0 at the first centre. With width 4, u = 0.5 gives 1.5, so
  // texels 1 and 2 at weight 0.5; u = 0 gives -0.5, clamped to texel 0 at weight 0.
  const auto position = hn::Sub(hn::Mul(u, hn::Set(d, static_cast<float>(width))), hn::Set(d, 0.5f));
  const auto zero = hn::Zero(d);
  const auto clamped = hn::IfThenElse(hn::Gt(position, zero),
                                      hn::Min(position, hn::Set(d, static_cast<float>(width - 1))), zero);
  const auto before = hn::ConvertTo(di, clamped);
  hn::StoreU(before, di, first + i);
  // On the last texel the weight is 0, but LerpPixels still loads the second tap, so its index
  // must stay inside the row.
  hn::StoreU(hn::Min(hn::Add(before, hn::Set(di, 1)), hn::Set(di, width - 1)), di, second + i);
  hn::StoreU(hn::Sub(clamped, hn::ConvertTo(d, before)), d, weight + i);
}

void BilinearTaps(int width, float u0, float du, int count, std::int32_t* HWY_RESTRICT first,
                  std::int32_t* HWY_RESTRICT second, float* HWY_RESTRICT weight) {
  const hn::ScalableTag<float> d;
  const hn::CappedTag<float, 1> d1;
  const std::size_t n = hn::Lanes(d);
  // A negative count becomes 0; cast as it is, it would turn into a huge size_t.
  const std::size_t total = static_cast<std::size_t>(std::max(count, 0));
  std::size_t i = 0;
  for (; i + n <= total; i += n) TapsStep(d, width, u0, du, i, first, second, weight);
  for (; i < total; ++i) TapsStep(d1, width, u0, du, i, first, second, weight);
}

void LerpPixels(const float* HWY_RESTRICT row, const std::int32_t* HWY_RESTRICT first,
                const std::int32_t* HWY_RESTRICT second, const float* HWY_RESTRICT weight,
                float* HWY_RESTRICT dst, int count) {
  const PixelTag d;
  const std::size_t n = hn::Lanes(d);
  for (int i = 0; i < count; ++i) {
    // Taps are pixel indices, and four floats make a pixel. They are not checked here, so the row
    // must be at least as wide as the width given to BilinearTaps.
    const float* p0 = row + static_cast<std::size_t>(first[i]) * 4;
    const float* p1 = row + static_cast<std::size_t>(second[i]) * 4;
    float* out = dst + static_cast<std::size_t>(i) * 4;
    // One turn with four lanes, four turns with one; the pixel's weight is the same for all its
    // channels.
    for (std::size_t c = 0; c < 4; c += n) {
      hn::StoreU(Lerp(d, hn::LoadU(d, p0 + c), hn::LoadU(d, p1 + c), weight[i]), d, out + c);
    }
  }
}

void NearestRow(const float* HWY_RESTRICT row, int width, float u0, float du, float* HWY_RESTRICT dst,
                int count) {
  const PixelTag d;
  const std::size_t n = hn::Lanes(d);
  for (int i = 0; i < count; ++i) {
    const float u = u0 + static_cast<float>(i) * du;
    // No half-texel shift, unlike the bilinear taps, because NearestTap expects texel edges at
    // whole numbers.
    const float* p = row + static_cast<std::size_t>(NearestTap(u * static_cast<float>(width), width)) * 4;
    for (std::size_t c = 0; c < 4; c += n)
      hn::StoreU(hn::LoadU(d, p + c), d, dst + static_cast<std::size_t>(i) * 4 + c);
  }
}

// Lanes [c, c + n) of texel (x, y) as floats; the view holds four bytes or four floats a pixel.
HWY_INLINE hn::Vec<PixelTag> LoadTexel(const PixelView& src, int x, int y, std::size_t c) {
  const PixelTag d;
  const std::uint8_t* row = src.Row(y);
  // Any format but RGBA32 is read as four floats a pixel, so callers must deal with RGB24 before
  // coming here.
  if (src.format == TextureFormat::RGBA32)
    return LoadBytesAsFloats(d, row + static_cast<std::size_t>(x) * 4 + c);
  return hn::LoadU(d, reinterpret_cast<const float*>(row) + static_cast<std::size_t>(x) * 4 + c);
}

void BilinearPoints(const PixelView& src, const float* HWY_RESTRICT u, const float* HWY_RESTRICT v,
                    float* HWY_RESTRICT dst, int count) {
  // An empty view has no edge texel to clamp to, and RGB24 has no fourth byte to load, so both
  // take the plain version.
  if (src.Empty() || src.format == TextureFormat::RGB24) {
    ReferenceKernels::BilinearPoints(src, u, v, dst, count);
    return;
  }
  const PixelTag d;
  const std::size_t n = hn::Lanes(d);
  for (int i = 0; i < count; ++i) {
    const Taps tx = LinearTaps(u[i] * static_cast<float>(src.width) - 0.5f, src.width);
    // v points up while rows run top first, hence 1 - v. With height 4, v = 1 gives -0.5 and so
    // row 0; v = 0 gives 3.5, clamped to row 3.
    const Taps ty = LinearTaps((1.0f - v[i]) * static_cast<float>(src.height) - 0.5f, src.height);
    for (std::size_t c = 0; c < 4; c += n) {
      // c0 is the left column blended between its two rows and c1 the right one. Blending along
      // the columns first could round differently.
      const auto c0 =
          Lerp(d, LoadTexel(src, tx.first, ty.first, c), LoadTexel(src, tx.first, ty.second, c), ty.weight);
      const auto c1 =
          Lerp(d, LoadTexel(src, tx.second, ty.first, c), LoadTexel(src, tx.second, ty.second, c), ty.weight);
      hn::StoreU(Lerp(d, c0, c1, tx.weight), d, dst + static_cast<std::size_t>(i) * 4 + c);
    }
  }
}

void NearestPoints(const PixelView& src, const float* HWY_RESTRICT u, const float* HWY_RESTRICT v,
                   float* HWY_RESTRICT dst, int count) {
  if (src.Empty() || src.format == TextureFormat::RGB24) {
    ReferenceKernels::NearestPoints(src, u, v, dst, count);
    return;
  }
  const PixelTag d;
  const std::size_t n = hn::Lanes(d);
  for (int i = 0; i < count; ++i) {
    const int x = NearestTap(u[i] * static_cast<float>(src.width), src.width);
    // Flipped as in BilinearPoints: with height 4, v = 0.9 gives about 0.4 and row 0, while v = 0
    // gives 4, which NearestTap brings back to row 3.
    const int y = NearestTap((1.0f - v[i]) * static_cast<float>(src.height), src.height);
    for (std::size_t c = 0; c < 4; c += n) {
      hn::StoreU(LoadTexel(src, x, y, c), d, dst + static_cast<std::size_t>(i) * 4 + c);
    }
  }
}

void FillBytes(std::uint8_t* HWY_RESTRICT dst, const std::uint8_t (&rgba)[4], std::size_t pixels) {
#if HWY_TARGET == HWY_SCALAR
  // One-lane vectors cannot hold a whole pixel of bytes.
  ReferenceKernels::FillBytes(dst, rgba, pixels);
#else
  const hn::ScalableTag<std::uint32_t> d32;
  const hn::Repartition<std::uint8_t, decltype(d32)> d8;
  std::uint32_t word;
  // The pixel's bytes are copied into the word and later stored from it unchanged, so their order
  // holds whatever the byte order of the processor.
  std::memcpy(&word, rgba, sizeof word);
  const auto pattern = hn::BitCast(d8, hn::Set(d32, word));
  const std::size_t n = hn::Lanes(d32);
  std::size_t i = 0;
  // n counts 32-bit lanes, which are whole pixels, so each turn moves on by 4n bytes.
  for (; i + n <= pixels; i += n) hn::StoreU(pattern, d8, dst + i * 4);
  ReferenceKernels::FillBytes(dst + i * 4, rgba, pixels - i);
#endif
}

void FillFloats(float* HWY_RESTRICT dst, const float (&rgba)[4], std::size_t pixels) {
  const hn::ScalableTag<float> d;
  // Whole pixels in a vector: 2 with eight lanes, 0 with fewer than four.
  const std::size_t perVector = hn::Lanes(d) / 4;
  std::size_t i = 0;
  // At 0 pixels a vector the loop below would never advance i, so the plain version then fills
  // everything.
  if (perVector > 0) {
    const auto pattern = hn::LoadDup128(d, rgba);
    for (; i + perVector <= pixels; i += perVector) hn::StoreU(pattern, d, dst + i * 4);
  }
  ReferenceKernels::FillFloats(dst + i * 4, rgba, pixels - i);
}

}  // namespace HWY_NAMESPACE
}  // namespace Engine
// Ends the target's instructions, so the wrappers below are built for the baseline and can run
// before a target is chosen.
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Engine {

// Each export makes a table of one kernel's per-target copies for HWY_DYNAMIC_DISPATCH. HWY_ONCE
// keeps the tables and wrappers to a single pass; otherwise every target would define them again.
// A new kernel needs its function above, an export here and a wrapper.
HWY_EXPORT(CopyBytes);
HWY_EXPORT(BytesToFloats);
HWY_EXPORT(FloatsToBytes);
HWY_EXPORT(RgbToRgba);
HWY_EXPORT(RgbaToRgb);
HWY_EXPORT(LerpBytes);
HWY_EXPORT(LerpFloats);
HWY_EXPORT(BilinearTaps);
HWY_EXPORT(LerpPixels);
HWY_EXPORT(NearestRow);
HWY_EXPORT(BilinearPoints);
HWY_EXPORT(NearestPoints);
HWY_EXPORT(FillBytes);
HWY_EXPORT(FillFloats);

// Calls the copy in the table that suits the running CPU. The kernel's pointers are HWY_RESTRICT,
// so the output must not overlap an input; that holds for the wrappers below too.
void PixelKernels::CopyBytes(const std::uint8_t* src, std::uint8_t* dst, std::size_t count) {
  HWY_DYNAMIC_DISPATCH(CopyBytes)(src, dst, count);
}

void PixelKernels::BytesToFloats(const std::uint8_t* src, float* dst, std::size_t count) {
  HWY_DYNAMIC_DISPATCH(BytesToFloats)(src, dst, count);
}

void PixelKernels::FloatsToBytes(const float* src, std::uint8_t* dst, std::size_t count) {
  HWY_DYNAMIC_DISPATCH(FloatsToBytes)(src, dst, count);
}

void PixelKernels::RgbToRgba(const std::uint8_t* rgb, std::uint8_t* rgba, std::size_t pixels) {
  HWY_DYNAMIC_DISPATCH(RgbToRgba)(rgb, rgba, pixels);
}

void PixelKernels::RgbaToRgb(const std::uint8_t* rgba, std::uint8_t* rgb, std::size_t pixels) {
  HWY_DYNAMIC_DISPATCH(RgbaToRgb)(rgba, rgb, pixels);
}

void PixelKernels::LerpBytes(const std::uint8_t* a, const std::uint8_t* b, float t, float* dst,
                             std::size_t count) {
  HWY_DYNAMIC_DISPATCH(LerpBytes)(a, b, t, dst, count);
}

void PixelKernels::LerpFloats(const float* a, const float* b, float t, float* dst, std::size_t count) {
  HWY_DYNAMIC_DISPATCH(LerpFloats)(a, b, t, dst, count);
}

// first, second and weight each need room for count entries.
void PixelKernels::BilinearTaps(int width, float u0, float du, int count, std::int32_t* first,
                                std::int32_t* second, float* weight) {
  HWY_DYNAMIC_DISPATCH(BilinearTaps)(width, u0, du, count, first, second, weight);
}

void PixelKernels::LerpPixels(const float* row, const std::int32_t* first, const std::int32_t* second,
                              const float* weight, float* dst, int count) {
  HWY_DYNAMIC_DISPATCH(LerpPixels)(row, first, second, weight, dst, count);
}

void PixelKernels::NearestRow(const float* row, int width, float u0, float du, float* dst, int count) {
  HWY_DYNAMIC_DISPATCH(NearestRow)(row, width, u0, du, dst, count);
}

// u and v hold count entries each, and dst takes 4 × count floats.
void PixelKernels::BilinearPoints(const PixelView& src, const float* u, const float* v, float* dst,
                                  int count) {
  HWY_DYNAMIC_DISPATCH(BilinearPoints)(src, u, v, dst, count);
}

void PixelKernels::NearestPoints(const PixelView& src, const float* u, const float* v, float* dst,
                                 int count) {
  HWY_DYNAMIC_DISPATCH(NearestPoints)(src, u, v, dst, count);
}

void PixelKernels::FillBytes(std::uint8_t* dst, const std::uint8_t (&rgba)[4], std::size_t pixels) {
  HWY_DYNAMIC_DISPATCH(FillBytes)(dst, rgba, pixels);
}

void PixelKernels::FillFloats(float* dst, const float (&rgba)[4], std::size_t pixels) {
  HWY_DYNAMIC_DISPATCH(FillFloats)(dst, rgba, pixels);
}

}  // namespace Engine
#endif  // HWY_ONCE
