// Compiled once per instruction set: foreach_target includes this file again for every target, and
// the dispatch in the last part picks the best one the running CPU has.
#include "app/_Solvey/Scripts/Shaders/SolveyEffectShader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "app/_Solvey/Scripts/Shaders/SolveyColorMath.h"
#include "app/_Solvey/Scripts/Shaders/SolveyEffectKey.h"
#include "app/_Solvey/Scripts/Shaders/SolveyShaderPictures.h"
#include "engine/render/ReferenceKernels.h"
#include "engine/render/RowPool.h"
#include "engine/render/RowScratch.h"
#include "engine/render/Sampler.h"
#include "engine/render/Shader.h"

#ifndef SOLVEY_EFFECT_SHADER_SHARED
#define SOLVEY_EFFECT_SHADER_SHARED
namespace Vantori::Solvey::PostProcessing::EffectKernel {

using Key = SolveyEffectKey;

// How many pixels ahead the reference is fetched into the cache.
constexpr std::size_t PrefetchAhead = 64;

// One row of one draw. The frame comes as bytes or floats, with its rows two above and two below
// (edges repeated); the result goes to exactly one of the three outputs (8-bit pixels, float
// pixels, or only the key weights).
struct Row {
  const std::uint8_t* frameBytes[3] = {};  // above, this row, below
  const float* frameFloats[3] = {};
  const float* reference = nullptr;
  const float* blurredFrame = nullptr;
  std::uint8_t* targetBytes = nullptr;
  float* targetFloats = nullptr;
  float* weights = nullptr;
};

}  // namespace Vantori::Solvey::PostProcessing::EffectKernel
#endif  // SOLVEY_EFFECT_SHADER_SHARED

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "app/_Solvey/Scripts/Shaders/SolveyEffectShader.cpp"
#include <hwy/cache_control.h>
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "app/_Solvey/Scripts/Shaders/SolveyPixelVectors-inl.h"

HWY_BEFORE_NAMESPACE();
namespace Vantori::Solvey::PostProcessing::EffectKernel {
namespace HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;
using M = SolveyColorMath;
using namespace PixelVectors::HWY_NAMESPACE;

template <class D>
HWY_INLINE V<D> Smooth(D d, V<D> t) {
  return hn::Mul(hn::Mul(t, t), hn::Sub(hn::Set(d, 3.0f), hn::Mul(hn::Set(d, 2.0f), t)));
}

template <class D>
HWY_INLINE V<D> Dot(D d, const float (&e)[3], V<D> r, V<D> g, V<D> b) {
  return hn::Add(hn::Add(hn::Mul(r, hn::Set(d, e[0])), hn::Mul(g, hn::Set(d, e[1]))),
                 hn::Mul(b, hn::Set(d, e[2])));
}

// A colour's place relative to the key: its chroma along and across the key direction (xa, ya),
// the same divided by its brightness and scaled so the key colour sits at (1, 0) (xn, yn), and its
// squared distance from the key there. Colours at least as saturated as the key, in its hue, are
// at 0.
template <class D>
struct Place {
  V<D> xa, ya, xn, yn, distance;  // distance squared
};

template <class D>
HWY_INLINE Place<D> PlaceOf(D d, const Key& k, V<D> r, V<D> g, V<D> b) {
  Place<D> p;
  p.xa = Dot(d, k.e1, r, g, b);
  p.ya = Dot(d, k.e2, r, g, b);
  const V<D> brightest = hn::Max(hn::Max(r, g), b);
  const V<D> s = hn::Div(hn::Set(d, k.saturationScale), hn::Max(brightest, hn::Set(d, Key::BrightnessFloor)));
  p.xn = hn::Mul(p.xa, s);
  p.yn = hn::Mul(p.ya, s);
  const V<D> shortfall = hn::Max(hn::Sub(hn::Set(d, 1.0f), p.xn), hn::Zero(d));
  p.distance = hn::Add(hn::Mul(shortfall, shortfall), hn::Mul(p.yn, p.yn));
  return p;
}

// The key weight at a squared key distance: 1 inside the threshold, falling over the smoothing.
template <class D>
HWY_INLINE V<D> KeyWeightOf(D d, const Key& k, V<D> distance) {
  return hn::Sub(hn::Set(d, 1.0f),
                 Smooth(d, Ramp(d, distance, k.thresholdSquared, k.inverseSmoothingSquared)));
}

// Spill: key-ward chroma beyond Key::SpillCone times the chroma across, less Key::SpillFloor.
template <class D>
HWY_INLINE V<D> Spill(D d, V<D> xa, V<D> ya) {
  return hn::Max(
      hn::Sub(hn::Sub(xa, hn::Mul(hn::Set(d, Key::SpillCone), hn::Abs(ya))), hn::Set(d, Key::SpillFloor)),
      hn::Zero(d));
}

// Lanes(d) pixels of frame row `r` (0 above, 1 this row, 2 below) from pixel i on.
template <class D>
HWY_INLINE void LoadFrame(D d, const Row& row, int r, std::size_t i, V<D>& cr, V<D>& cg, V<D>& cb, V<D>& ca) {
  if (row.frameBytes[r] != nullptr) {
    LoadBytes(d, row.frameBytes[r] + i * 4, cr, cg, cb, ca);
  } else {
    hn::LoadInterleaved4(d, row.frameFloats[r] + i * 4, cr, cg, cb, ca);
  }
}

// Lanes(d) pixels of frame row `r` (0 above, 1 this row, 2 below) from pixel i on, without alpha.
template <class D>
HWY_INLINE void LoadColour(D d, const Row& row, int r, std::size_t i, V<D> (&c)[3]) {
  if (row.frameBytes[r] != nullptr) {
    const auto words = PixelWords(d, row.frameBytes[r] + i * 4);
    c[0] = Channel<0>(d, words);
    c[1] = Channel<8>(d, words);
    c[2] = Channel<16>(d, words);
  } else {
    V<D> a;
    hn::LoadInterleaved4(d, row.frameFloats[r] + i * 4, c[0], c[1], c[2], a);
  }
}

// Two neighbours on opposite sides of a pixel: the more key-ward one (the cloth, if any), the other,
// and how key-ward it is.
template <class D>
struct Sides {
  V<D> cloth[3], other[3], most;
};

template <class D>
HWY_INLINE Sides<D> SidesOf(D d, const Key& k, const Row& row, int firstRow, std::size_t first, int secondRow,
                            std::size_t second) {
  Sides<D> sides;
  LoadColour(d, row, firstRow, first, sides.cloth);
  LoadColour(d, row, secondRow, second, sides.other);
  const V<D> towardsA = Dot(d, k.e1, sides.cloth[0], sides.cloth[1], sides.cloth[2]);
  const V<D> towardsB = Dot(d, k.e1, sides.other[0], sides.other[1], sides.other[2]);
  const auto takeB = hn::Gt(towardsB, towardsA);
  for (int c = 0; c < 3; ++c) {
    const V<D> a = sides.cloth[c];
    sides.cloth[c] = hn::IfThenElse(takeB, sides.other[c], a);
    sides.other[c] = hn::IfThenElse(takeB, a, sides.other[c]);
  }
  sides.most = hn::IfThenElse(takeB, towardsB, towardsA);
  return sides;
}

// The key of Lanes(d) pixels from pixel i on; SolveyEffectKey::Pixel does the same one at a time.
// Flat areas are judged on the blurred frame, edges on the frame itself (Key::DetailStart). The weight
// is 1 inside the threshold, falling over the smoothing width; the pro pass multiplies it by how
// much the colour differs from the reference's. A pixel near key colour at the edge of keyed cloth
// is unmixed: of its neighbours Key::Reach away, the more key-ward one across the edge is the cloth and
// the one opposite the other side; where the pixel lies between the two is the cloth's share of
// it, and that share is replaced by the room, so the edge shows neither a green nor a dark fringe,
// whatever colour borders the cloth. Spill comes out of colours near the key's close to the cloth,
// and of nothing else. Pixels with nothing of the key keep the frame as it is, without the
// neighbours' work (the same result, for finite inputs).
template <bool kPro, class D>
HWY_INLINE void KeyStep(D d, const Key& k, const Row& row, std::size_t i, std::size_t left,
                        std::size_t right) {
  V<D> cr, cg, cb, ca;
  LoadFrame(d, row, 1, i, cr, cg, cb, ca);
  V<D> fr, fg, fb, fa;
  hn::LoadInterleaved4(d, row.blurredFrame + i * 4, fr, fg, fb, fa);

  const V<D> detail =
      hn::Add(hn::Add(hn::Abs(hn::Sub(cr, fr)), hn::Abs(hn::Sub(cg, fg))), hn::Abs(hn::Sub(cb, fb)));
  const V<D> sharp = Ramp(d, detail, Key::DetailStart, Key::DetailInverseWidth);
  const Place<D> pixel =
      PlaceOf(d, k, Lerp<D>(fr, cr, sharp), Lerp<D>(fg, cg, sharp), Lerp<D>(fb, cb, sharp));
  V<D> weight = KeyWeightOf(d, k, pixel.distance);
  const V<D> near = Clamp01(d, hn::Mul(hn::Sub(hn::Set(d, Key::NearEnd), PlaceOf(d, k, fr, fg, fb).distance),
                                       hn::Set(d, Key::InverseNearSpan)));
  const V<D> spillGate =
      Clamp01(d, hn::Mul(hn::Sub(hn::Set(d, k.spillEnd), pixel.distance), hn::Set(d, Key::InverseSpillSpan)));
  V<D> spill =
      hn::Mul(hn::Mul(hn::Mul(Spill(d, pixel.xa, pixel.ya), hn::Set(d, k.spillStrength)), spillGate), near);
  // How much the pixel may be an edge of the cloth: near key colour, near the cloth, not keyed.
  const V<D> zero = hn::Zero(d);
  const V<D> one = hn::Set(d, 1.0f);
  const V<D> open = hn::IfThenElseZero(
      hn::Lt(weight, one), hn::Mul(Clamp01(d, hn::Mul(hn::Sub(hn::Set(d, Key::FringeEnd), pixel.distance),
                                                      hn::Set(d, Key::InverseFringeSpan))),
                                   near));
  if (hn::AllTrue(d, hn::And(hn::And(hn::Eq(weight, zero), hn::Eq(spill, zero)), hn::Eq(open, zero)))) {
    if (row.weights != nullptr) {
      hn::StoreU(zero, d, row.weights + i);
    } else if (row.targetBytes != nullptr) {
      StoreBytes(d, cr, cg, cb, ca, row.targetBytes + i * 4);
    } else {
      hn::StoreInterleaved4(cr, cg, cb, ca, d, row.targetFloats + i * 4);
    }
    return;
  }
  V<D> rr, rg, rb, ra;
  hn::LoadInterleaved4(d, row.reference + i * 4, rr, rg, rb, ra);
  const V<D> c3[3] = {cr, cg, cb};

  // The two sides: along the row or down the column, whichever holds the more key-ward neighbour.
  // Where no pixel may be an edge they do not matter, and are not looked at.
  V<D> clothKeys = zero, share = zero;
  V<D> cloth[3] = {zero, zero, zero};
  if (!hn::AllTrue(d, hn::Eq(open, zero))) {
    Sides<D> across = SidesOf(d, k, row, 1, left, 1, right);
    const Sides<D> down = SidesOf(d, k, row, 0, i, 2, i);
    const auto vertical = hn::Gt(down.most, across.most);
    V<D> other[3];
    for (int c = 0; c < 3; ++c) {
      cloth[c] = hn::IfThenElse(vertical, down.cloth[c], across.cloth[c]);
      other[c] = hn::IfThenElse(vertical, down.other[c], across.other[c]);
    }
    clothKeys = hn::Mul(KeyWeightOf(d, k, PlaceOf(d, k, cloth[0], cloth[1], cloth[2]).distance), open);
    const auto edge = hn::Gt(open, zero);
    for (V<D>& c : cloth) c = hn::IfThenElseZero(edge, c);
    V<D> along = zero, length = zero;
    for (int c = 0; c < 3; ++c) {
      const V<D> step = hn::Sub(cloth[c], other[c]);
      along = hn::Add(along, hn::Mul(hn::Sub(c3[c], other[c]), step));
      length = hn::Add(length, hn::Mul(step, step));
    }
    share = hn::Mul(
        hn::Mul(Clamp01(d, hn::Div(along, hn::Max(length, hn::Set(d, Key::LeastContrast)))), clothKeys),
        hn::Set(d, k.spillStrength));
  }
  if constexpr (kPro) {
    const Place<D> room = PlaceOf(d, k, rr, rg, rb);
    const V<D> dx = hn::Sub(pixel.xn, room.xn);
    const V<D> dy = hn::Sub(pixel.yn, room.yn);
    const V<D> change = Ramp(d, hn::Add(hn::Mul(dx, dx), hn::Mul(dy, dy)), Key::ChangeStartSquared,
                             Key::ChangeInverseWidthSquared);
    weight = hn::Mul(weight, change);
    spill = hn::Mul(spill, change);
    share = hn::Mul(share, change);
  }
  const V<D> total = hn::Add(weight, hn::Mul(hn::Sub(one, weight), share));
  if (row.weights != nullptr) {
    hn::StoreU(total, d, row.weights + i);
    return;
  }

  // Spill comes out where there is no keyed cloth beside; the cloth's share goes to the room; then
  // the key's own weight over it.
  const V<D> loose = hn::Mul(spill, hn::Sub(one, clothKeys));
  const V<D> r3[3] = {rr, rg, rb};
  V<D> out[3];
  for (int c = 0; c < 3; ++c) {
    const V<D> clean = hn::Sub(c3[c], hn::Mul(loose, hn::Set(d, k.e1[c])));
    out[c] = Lerp<D>(hn::Add(clean, hn::Mul(share, hn::Sub(r3[c], cloth[c]))), r3[c], weight);
  }
  const V<D> outA = Lerp<D>(ca, ra, total);
  if (row.targetBytes != nullptr) {
    StoreBytes(d, out[0], out[1], out[2], outA, row.targetBytes + i * 4);
  } else {
    hn::StoreInterleaved4(out[0], out[1], out[2], outA, d, row.targetFloats + i * 4);
  }
}

// Whole vectors first, the pixels within Key::Reach of the row's ends and the rest with one-lane
// vectors, so every pixel goes through the same arithmetic; neighbours past an end repeat it.
template <bool kPro>
void KeyRowFor(const Key& key, const Row& row, std::size_t count) {
  const hn::ScalableTag<float> d;
  const hn::CappedTag<float, 1> d1;
  const std::size_t n = hn::Lanes(d);
  const std::size_t reach = Key::Reach;
  const auto one = [&](std::size_t i) {
    KeyStep<kPro>(d1, key, row, i, i > reach ? i - reach : 0, std::min(i + reach, count - 1));
  };
  std::size_t i = 0;
  for (; i < std::min(reach, count); ++i) one(i);
  for (; i + n + reach <= count; i += n) {
    // The reference is read only near key colour, too unevenly for the hardware to fetch it ahead.
    if (i + PrefetchAhead + n <= count) {
      for (std::size_t j = 0; j < n * 4; j += 16) hwy::Prefetch(row.reference + (i + PrefetchAhead) * 4 + j);
    }
    KeyStep<kPro>(d, key, row, i, i - reach, i + reach);
  }
  for (; i < count; ++i) one(i);
}

void KeyRow(const Key& key, const Row& row, std::size_t count) {
  if (key.pro) {
    KeyRowFor<true>(key, row, count);
  } else {
    KeyRowFor<false>(key, row, count);
  }
}

}  // namespace HWY_NAMESPACE
}  // namespace Vantori::Solvey::PostProcessing::EffectKernel
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Vantori::Solvey::PostProcessing {

namespace EffectKernel {

HWY_EXPORT(KeyRow);

void DispatchKeyRow(const Key& key, const Row& row, std::size_t count) {
  HWY_DYNAMIC_DISPATCH(KeyRow)(key, row, count);
}

}  // namespace EffectKernel

namespace {

using Key = SolveyEffectKey;
using EffectKernel::Row;
using M = SolveyColorMath;
using Pictures = SolveyShaderPictures;

constexpr const char* ReferenceProperty = "_bg";
constexpr const char* BlurredFrameProperty = "_fgblur";
constexpr const char* ScalarProperty = "scalar";
constexpr const char* ThresholdProperty = "thresholdSensitivity";
constexpr const char* SmoothingProperty = "smoothing";
constexpr const char* KeyRedProperty = "colorToReplace_r";
constexpr const char* KeyGreenProperty = "colorToReplace_g";
constexpr const char* KeyBlueProperty = "colorToReplace_b";

// Rows [begin, end) of a width × height draw into `target` (or, with `weights`, only the key
// weights). Inputs of the target's size and format are read in place; others are sampled into
// working rows first.
void DrawRows(const SolveyEffectShader::Inputs& in, const Key& key, int width, int height,
              const Engine::MutablePixelView* target, float* weights, int begin, int end) {
  using Engine::TextureFormat;
  const bool frameDirect = Pictures::IsDirect(in.frame, TextureFormat::RGBA32, width, height);
  const bool referenceDirect = Pictures::IsDirect(in.reference, TextureFormat::RGBAFloat, width, height);
  const bool blurredDirect = Pictures::IsDirect(in.blurredFrame, TextureFormat::RGBAFloat, width, height);
  const bool targetDirect = weights != nullptr || target->format == TextureFormat::RGBA32;
  // Working rows, used only for inputs that cannot be read in place: three of the frame, one each of
  // the reference and the blurred frame, and the float result.
  const std::size_t values = static_cast<std::size_t>(width) * 4;
  float* scratch = nullptr;
  if (!frameDirect || !referenceDirect || !blurredDirect || !targetDirect)
    scratch = Engine::RowScratch::Floats(0, values * 6);
  const auto resampled = [&](const Engine::PixelView& view, int slot, int y) {
    float* line = scratch + values * static_cast<std::size_t>(slot);
    Engine::Sampler::ResampleRow(view, Engine::Filter::Bilinear, width, height, y, line);
    return line;
  };
  for (int y = begin; y < end; ++y) {
    Row row;
    const int rows[3] = {std::max(y - Key::Reach, 0), y, std::min(y + Key::Reach, height - 1)};
    for (int r = 0; r < 3; ++r) {
      if (frameDirect) {
        row.frameBytes[r] = in.frame.Row(rows[r]);
      } else {
        row.frameFloats[r] = resampled(in.frame, r, rows[r]);
      }
    }
    row.reference = referenceDirect ? Pictures::FloatRow(in.reference, y) : resampled(in.reference, 3, y);
    row.blurredFrame =
        blurredDirect ? Pictures::FloatRow(in.blurredFrame, y) : resampled(in.blurredFrame, 4, y);
    if (weights != nullptr) {
      row.weights = weights + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    } else if (targetDirect) {
      row.targetBytes = target->Row(y);
    } else {
      row.targetFloats = scratch + values * 5;
    }
    EffectKernel::DispatchKeyRow(key, row, static_cast<std::size_t>(width));
    if (row.targetFloats != nullptr) Engine::Sampler::StoreRow(row.targetFloats, *target, y);
  }
}

}  // namespace

void SolveyEffectShader::Register() {
  std::vector<std::unique_ptr<Engine::ShaderPass>> passes;
  passes.push_back(std::make_unique<SolveyEffectShader>(ThemedPass));
  passes.push_back(std::make_unique<SolveyEffectShader>(ProPass));
  const Settings defaults;
  Engine::PropertyBlock properties;
  properties.SetFloat(ScalarProperty, defaults.scalar);
  properties.SetFloat(ThresholdProperty, defaults.thresholdSensitivity);
  properties.SetFloat(SmoothingProperty, defaults.smoothing);
  properties.SetFloat(KeyRedProperty, defaults.keyRed);
  properties.SetFloat(KeyGreenProperty, defaults.keyGreen);
  properties.SetFloat(KeyBlueProperty, defaults.keyBlue);
  Engine::Shader::Register(Name, std::move(passes), std::move(properties));
}

float SolveyEffectShader::KeyWeight(int pass, const Settings& settings, const Neighbourhood& pixel) {
  return Key(pass, settings).Pixel(pixel).total;
}

void SolveyEffectShader::DrawKeyWeights(const Inputs& inputs, int pass, const Settings& settings, int width,
                                        int height, float* weights) {
  if (width <= 0 || height <= 0 || weights == nullptr) return;
  const Key key = Key(pass, settings);
  Engine::RowPool::Run(height, width, [&](int begin, int end) {
    DrawRows(inputs, key, width, height, nullptr, weights, begin, end);
  });
}

void SolveyEffectShader::DrawReference(const Inputs& inputs, const Engine::MutablePixelView& target, int pass,
                                       const Settings& settings, float* weights) {
  if (target.Empty()) return;
  const Key key = Key(pass, settings);
  const int width = target.width;
  const int height = target.height;
  const std::vector<float> frame = Pictures::Resampled(inputs.frame, width, height);
  const std::vector<float> reference = Pictures::Resampled(inputs.reference, width, height);
  const std::vector<float> blurred = Pictures::Resampled(inputs.blurredFrame, width, height);
  const auto copy = [&](const std::vector<float>& picture, int x, int y, float(&to)[4]) {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    std::memcpy(to, &picture[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4],
                sizeof to);
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      Neighbourhood at;
      copy(frame, x, y, at.frame);
      copy(frame, x - Key::Reach, y, at.left);
      copy(frame, x + Key::Reach, y, at.right);
      copy(frame, x, y - Key::Reach, at.above);
      copy(frame, x, y + Key::Reach, at.below);
      copy(blurred, x, y, at.blurredFrame);
      copy(reference, x, y, at.reference);
      const Key::Keyed keyed = key.Pixel(at);
      if (weights != nullptr)
        weights[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x] = keyed.total;
      float out[4];
      key.Draw(keyed, at, out);
      Pictures::Store(out, target, x, y);
    }
  }
}

bool SolveyEffectShader::Prepare(const Engine::DrawContext& draw) {
  inputs_ = {draw.Source(), draw.GetTexture(ReferenceProperty), draw.GetTexture(BlurredFrameProperty)};
  settings_ = {draw.GetFloat(ScalarProperty),    draw.GetFloat(ThresholdProperty),
               draw.GetFloat(SmoothingProperty), draw.GetFloat(KeyRedProperty),
               draw.GetFloat(KeyGreenProperty),  draw.GetFloat(KeyBlueProperty)};
  return true;
}

void SolveyEffectShader::Run(const Engine::DrawContext& draw, int begin, int end) const {
  const Engine::MutablePixelView& target = draw.Target();
  DrawRows(inputs_, Key(pass_, settings_), target.width, target.height, &target, nullptr, begin, end);
}

}  // namespace Vantori::Solvey::PostProcessing
#endif  // HWY_ONCE
