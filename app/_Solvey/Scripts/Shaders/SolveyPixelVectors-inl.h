// Per instruction set: the vector helpers the effect's kernels share for RGBA pixels, included by
// each kernel's source inside its pass over the targets (the toggle below lets it be included once
// per target).
#if defined(SOLVEY_PIXEL_VECTORS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef SOLVEY_PIXEL_VECTORS_INL_H_
#undef SOLVEY_PIXEL_VECTORS_INL_H_
#else
#define SOLVEY_PIXEL_VECTORS_INL_H_
#endif

#include <hwy/highway.h>

#include <cstdint>
#include <cstring>

#include "engine/render/ReferenceKernels.h"

HWY_BEFORE_NAMESPACE();
namespace Vantori::Solvey::PostProcessing::PixelVectors {
namespace HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

template <class D>
using V = hn::Vec<D>;

template <class D>
HWY_INLINE V<D> Clamp01(D d, V<D> v) {
  return hn::IfThenElse(hn::Gt(v, hn::Zero(d)), hn::Min(v, hn::Set(d, 1.0f)), hn::Zero(d));
}

template <class D>
HWY_INLINE V<D> Ramp(D d, V<D> v, float start, float inverseWidth) {
  return Clamp01(d, hn::Mul(hn::Sub(v, hn::Set(d, start)), hn::Set(d, inverseWidth)));
}

template <class D>
HWY_INLINE V<D> Lerp(V<D> a, V<D> b, V<D> t) {
  return hn::Add(a, hn::Mul(hn::Sub(b, a), t));
}

// Lanes(d) RGBA pixels of bytes, each in one 32-bit lane (red in its low byte, as on every target
// this builds for).
template <class D>
HWY_INLINE hn::Vec<hn::RebindToUnsigned<D>> PixelWords(D d, const std::uint8_t* HWY_RESTRICT p) {
  const hn::RebindToUnsigned<D> du;
#if HWY_TARGET == HWY_SCALAR
  // One-lane vectors cannot hold the four bytes of a pixel.
  (void)d;
  std::uint32_t word;
  std::memcpy(&word, p, sizeof word);
  return hn::Set(du, word);
#else
  const hn::Repartition<std::uint8_t, D> d8;
  return hn::BitCast(du, hn::LoadU(d8, p));
#endif
}

// Byte `Shift / 8` of each pixel as a float, as the renderer reads bytes.
template <int Shift, class D>
HWY_INLINE V<D> Channel(D d, hn::Vec<hn::RebindToUnsigned<D>> words) {
  const hn::RebindToUnsigned<D> du;
  const hn::RebindToSigned<D> di;
  const auto byte = hn::And(hn::ShiftRight<Shift>(words), hn::Set(du, 0xFFu));
  return hn::Mul(hn::ConvertTo(d, hn::BitCast(di, byte)), hn::Set(d, Engine::ReferenceKernels::ByteScale));
}

// Lanes(d) RGBA pixels of bytes as floats, a channel a vector.
template <class D>
HWY_INLINE void LoadBytes(D d, const std::uint8_t* HWY_RESTRICT p, V<D>& r, V<D>& g, V<D>& b, V<D>& a) {
  const auto words = PixelWords(d, p);
  r = Channel<0>(d, words);
  g = Channel<8>(d, words);
  b = Channel<16>(d, words);
  a = Channel<24>(d, words);
}

// A channel clamped, scaled and rounded to 0..255, as the renderer stores bytes.
template <class D>
HWY_INLINE hn::Vec<hn::RebindToUnsigned<D>> ToByte(D d, V<D> v) {
  const hn::RebindToUnsigned<D> du;
  const hn::RebindToSigned<D> di;
  const V<D> scaled = hn::Add(hn::Mul(Clamp01(d, v), hn::Set(d, 255.0f)), hn::Set(d, 0.5f));
  return hn::BitCast(du, hn::ConvertTo(di, scaled));
}

template <class D>
HWY_INLINE void StoreBytes(D d, V<D> r, V<D> g, V<D> b, V<D> a, std::uint8_t* HWY_RESTRICT p) {
  const auto pixels = hn::Or(hn::Or(ToByte(d, r), hn::ShiftLeft<8>(ToByte(d, g))),
                             hn::Or(hn::ShiftLeft<16>(ToByte(d, b)), hn::ShiftLeft<24>(ToByte(d, a))));
#if HWY_TARGET == HWY_SCALAR
  const std::uint32_t word = hn::GetLane(pixels);
  std::memcpy(p, &word, sizeof word);
#else
  const hn::Repartition<std::uint8_t, D> d8;
  hn::StoreU(hn::BitCast(d8, pixels), d8, p);
#endif
}

}  // namespace HWY_NAMESPACE
}  // namespace Vantori::Solvey::PostProcessing::PixelVectors
HWY_AFTER_NAMESPACE();

#endif  // SOLVEY_PIXEL_VECTORS_INL_H_
