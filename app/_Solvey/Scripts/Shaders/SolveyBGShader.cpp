// Compiled once per instruction set: foreach_target includes this file again for every target, and
// the dispatch in the last part picks the best one the running CPU has.
#include "app/_Solvey/Scripts/Shaders/SolveyBGShader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "app/_Solvey/Scripts/Shaders/SolveyBGMatch.h"
#include "app/_Solvey/Scripts/Shaders/SolveyColorMath.h"
#include "app/_Solvey/Scripts/Shaders/SolveyShaderPictures.h"
#include "engine/render/Material.h"
#include "engine/render/PixelKernels.h"
#include "engine/render/ReferenceKernels.h"
#include "engine/render/RowPool.h"
#include "engine/render/RowScratch.h"
#include "engine/render/Sampler.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

#ifndef SOLVEY_BG_SHADER_SHARED
#define SOLVEY_BG_SHADER_SHARED
namespace Vantori::Solvey::PostProcessing::BackgroundKernel {

using Match = SolveyBGMatch;

// Pixels of a row worked on together, so that their working rows stay in the first-level cache.
constexpr int Chunk = 256;

// The rows above, at and below one row of a picture (edge rows repeated), as bytes or floats.
struct BoxRows {
  const std::uint8_t* bytes[3] = {};
  const float* floats[3] = {};
};

// One chunk of one row of a draw, each pointer at the chunk's first pixel. The frame comes as bytes
// or floats, the room's kept pictures as bytes; the result goes to exactly one of the three outputs
// (8-bit pixels, float pixels, or only the foreground weights).
struct Row {
  const std::uint8_t* frameBytes = nullptr;
  const float* frameFloats = nullptr;
  const float* frameBox = nullptr;  // 3 × 3 means of the frame
  const float* blurredFrame = nullptr;
  const std::uint8_t* roomBox = nullptr;  // 3 × 3 means of the reference
  const std::uint8_t* roomBlur = nullptr;
  const std::uint8_t* picture = nullptr;
  std::uint8_t* targetBytes = nullptr;
  float* targetFloats = nullptr;
  float* weights = nullptr;
};

// The room's pictures as the pass keeps them: RGBA bytes at the target's size.
struct Room {
  const std::uint8_t* box = nullptr;
  const std::uint8_t* blur = nullptr;
  const std::uint8_t* picture = nullptr;
};

}  // namespace Vantori::Solvey::PostProcessing::BackgroundKernel
#endif  // SOLVEY_BG_SHADER_SHARED

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "app/_Solvey/Scripts/Shaders/SolveyBGShader.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "app/_Solvey/Scripts/Shaders/SolveyPixelVectors-inl.h"

HWY_BEFORE_NAMESPACE();
namespace Vantori::Solvey::PostProcessing::BackgroundKernel {
namespace HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;
using M = SolveyColorMath;

using namespace PixelVectors::HWY_NAMESPACE;

// Sum of the column of three values at k (bytes counted as whole numbers, floats as they are).
template <class D>
HWY_INLINE V<D> Column(D d, const BoxRows& rows, std::size_t k) {
  if (rows.bytes[0] != nullptr) {
    const hn::Rebind<std::uint8_t, D> d8;
    const hn::Rebind<std::int32_t, D> di;
    const auto value = [&](int r) {
      return hn::ConvertTo(d, hn::PromoteTo(di, hn::LoadU(d8, rows.bytes[r] + k)));
    };
    return hn::Add(hn::Add(value(0), value(1)), value(2));
  }
  return hn::Add(hn::Add(hn::LoadU(d, rows.floats[0] + k), hn::LoadU(d, rows.floats[1] + k)),
                 hn::LoadU(d, rows.floats[2] + k));
}

// The 3 × 3 means of `count` pixels of a row `width` pixels wide, from pixel `first` on, out of the
// rows above, at and below it: column sums first, then along the row, the edge pixels repeated.
// `columns` holds (count + 2) × 4 floats. It takes two thirds of the sensor noise out of the sharp
// pictures and keeps an edge where it is.
void BoxRow(const BoxRows& rows, std::size_t first, std::size_t count, std::size_t width,
            float* HWY_RESTRICT columns, float* HWY_RESTRICT out) {
  const hn::ScalableTag<float> d;
  const hn::CappedTag<float, 1> d1;
  const std::size_t n = hn::Lanes(d);
  // Columns of pixels first − 1 to first + count, those outside the row repeating its edge.
  const std::size_t from = first > 0 ? first - 1 : 0;
  const std::size_t to = std::min(first + count + 1, width);
  float* HWY_RESTRICT sums = columns + (first > 0 ? 0 : 4);
  const std::size_t values = (to - from) * 4;
  std::size_t k = 0;
  for (; k + n <= values; k += n) hn::StoreU(Column(d, rows, from * 4 + k), d, sums + k);
  for (; k < values; ++k) hn::StoreU(Column(d1, rows, from * 4 + k), d1, sums + k);
  if (first == 0) std::memcpy(columns, columns + 4, 4 * sizeof(float));
  if (first + count + 1 > width) std::memcpy(sums + values, sums + values - 4, 4 * sizeof(float));
  const float scale = rows.bytes[0] != nullptr ? Match::NineBytes : Match::OneNinth;
  const auto mean = [&](auto tag, std::size_t k) {
    const auto sum = hn::Add(hn::Add(hn::LoadU(tag, columns + k), hn::LoadU(tag, columns + k + 4)),
                             hn::LoadU(tag, columns + k + 8));
    hn::StoreU(hn::Mul(sum, hn::Set(tag, scale)), tag, out + k);
  };
  for (k = 0; k + n <= count * 4; k += n) mean(d, k);
  for (; k < count * 4; ++k) mean(d1, k);
}

// The strength of the room's edge at each of `count` pixels into the alpha of their 3 × 3 means:
// the sum over the channels of |pixel − mean|.
void EdgeIntoAlpha(const float* HWY_RESTRICT pixels, float* HWY_RESTRICT means, std::size_t count) {
  const hn::ScalableTag<float> d;
  const hn::CappedTag<float, 1> d1;
  const auto step = [&](auto tag, std::size_t i) {
    using Tag = decltype(tag);
    V<Tag> r, g, b, a, mr, mg, mb, ma;
    hn::LoadInterleaved4(tag, pixels + i * 4, r, g, b, a);
    hn::LoadInterleaved4(tag, means + i * 4, mr, mg, mb, ma);
    const V<Tag> edge =
        hn::Add(hn::Add(hn::Abs(hn::Sub(r, mr)), hn::Abs(hn::Sub(g, mg))), hn::Abs(hn::Sub(b, mb)));
    hn::StoreInterleaved4(mr, mg, mb, edge, tag, means + i * 4);
  };
  std::size_t i = 0;
  for (; i + hn::Lanes(d) <= count; i += hn::Lanes(d)) step(d, i);
  for (; i < count; ++i) step(d1, i);
}

// The foreground weight of Lanes(d) pixels from pixel i on; SolveyBGMatch::Weight does the same
// one at a time. Each side is judged on its blurred picture unless it has detail there: the live
// frame where its detail differs from the reference's (the person's outline), the reference where
// it has detail of its own as well (an outline over an edge of the room). The room's own edges thus
// compare blurred against blurred and never count as a change. The sharp pictures are 3 × 3 means,
// which hold a third of the noise, the live pixel itself where it lies on an edge. The difference is the
// largest of the chroma change (the room's chroma scaled to the live pixel's brightness first, so shading
// alone changes nothing) and the brightness's distance from the room's times the draw's exposure ratio, each
// in its tolerance; 1 decides.
template <class D>
HWY_INLINE void MatchStep(D d, const Match& m, const Row& row, std::size_t i) {
  V<D> cr, cg, cb, ca;
  if (row.frameBytes != nullptr) {
    LoadBytes(d, row.frameBytes + i * 4, cr, cg, cb, ca);
  } else {
    hn::LoadInterleaved4(d, row.frameFloats + i * 4, cr, cg, cb, ca);
  }
  V<D> fr, fg, fb, fa;
  hn::LoadInterleaved4(d, row.blurredFrame + i * 4, fr, fg, fb, fa);
  V<D> br, bg, bb, ba;
  LoadBytes(d, row.roomBlur + i * 4, br, bg, bb, ba);
  V<D> xr, xg, xb, xa;
  hn::LoadInterleaved4(d, row.frameBox + i * 4, xr, xg, xb, xa);
  V<D> yr, yg, yb, ya;
  LoadBytes(d, row.roomBox + i * 4, yr, yg, yb, ya);

  // The sharp live pixel: its 3 × 3 mean, or itself where it has more of an edge than the room has
  // there (the room keeps its own edge's strength in the alpha of its means).
  const V<D> edge = Ramp(
      d,
      hn::Sub(hn::Add(hn::Add(hn::Abs(hn::Sub(cr, xr)), hn::Abs(hn::Sub(cg, xg))), hn::Abs(hn::Sub(cb, xb))),
              ya),
      Match::EdgeStart, Match::EdgeInverseWidth);
  const V<D> sr = Lerp<D>(xr, cr, edge), sg = Lerp<D>(xg, cg, edge), sb = Lerp<D>(xb, cb, edge);
  const V<D> liveR = hn::Sub(sr, fr), liveG = hn::Sub(sg, fg), liveB = hn::Sub(sb, fb);
  const V<D> roomR = hn::Sub(yr, br), roomG = hn::Sub(yg, bg), roomB = hn::Sub(yb, bb);
  const V<D> detail = hn::Add(hn::Add(hn::Abs(hn::Sub(liveR, roomR)), hn::Abs(hn::Sub(liveG, roomG))),
                              hn::Abs(hn::Sub(liveB, roomB)));
  const V<D> roomEdge = hn::Add(hn::Add(hn::Abs(roomR), hn::Abs(roomG)), hn::Abs(roomB));
  const V<D> sharp = Ramp(d, detail, Match::DetailStart, Match::DetailInverseWidth);
  const V<D> roomSharp = hn::Mul(sharp, Ramp(d, roomEdge, Match::DetailStart, Match::DetailInverseWidth));
  const V<D> lr = Lerp<D>(fr, sr, sharp), lg = Lerp<D>(fg, sg, sharp), lb = Lerp<D>(fb, sb, sharp);
  const V<D> pr = Lerp<D>(br, yr, roomSharp), pg = Lerp<D>(bg, yg, roomSharp),
             pb = Lerp<D>(bb, yb, roomSharp);

  const V<D> third = hn::Set(d, Match::OneThird);
  const V<D> liveMean = hn::Mul(hn::Add(hn::Add(lr, lg), lb), third);
  const V<D> roomMean = hn::Mul(hn::Add(hn::Add(pr, pg), pb), third);
  const V<D> zero = hn::Zero(d);
  const V<D> live = hn::Max(liveMean, zero);
  const V<D> room = hn::Max(roomMean, zero);
  const V<D> shade = hn::Div(live, hn::Max(room, hn::Set(d, Match::ShadeFloor)));
  const V<D> dr = hn::Sub(hn::Sub(lr, liveMean), hn::Mul(hn::Sub(pr, roomMean), shade));
  const V<D> dg = hn::Sub(hn::Sub(lg, liveMean), hn::Mul(hn::Sub(pg, roomMean), shade));
  const V<D> db = hn::Sub(hn::Sub(lb, liveMean), hn::Mul(hn::Sub(pb, roomMean), shade));
  const V<D> norm = hn::Max(hn::Max(hn::Max(lr, lg), lb), hn::Set(d, Match::ChromaFloor));
  const V<D> chroma = hn::Div(hn::Add(hn::Add(hn::Mul(dr, dr), hn::Mul(dg, dg)), hn::Mul(db, db)),
                              hn::Mul(hn::Mul(norm, norm), hn::Set(d, Match::ChromaToleranceSquared)));
  const V<D> expected = hn::Mul(room, hn::Set(d, m.exposure));
  const V<D> riseScale =
      hn::Mul(hn::Max(expected, hn::Set(d, Match::BrightFloor)), hn::Set(d, Match::BrighterTolerance));
  const V<D> fallScale =
      hn::Mul(hn::Max(expected, hn::Set(d, Match::DarkFloor)), hn::Set(d, Match::DarkerTolerance));
  const V<D> inverse = hn::Div(hn::Set(d, 1.0f), hn::Mul(riseScale, fallScale));
  const V<D> brighter = hn::Mul(hn::Mul(hn::Sub(live, expected), fallScale), inverse);
  const V<D> darker = hn::Mul(hn::Mul(hn::Sub(expected, live), riseScale), inverse);
  const V<D> difference = hn::Max(hn::Max(chroma, brighter), darker);
  const V<D> weight = Clamp01(
      d, hn::Add(hn::Set(d, 0.5f), hn::Mul(hn::Sub(difference, hn::Set(d, 1.0f)), hn::Set(d, m.sharpness))));
  if (row.weights != nullptr) {
    hn::StoreU(weight, d, row.weights + i);
    return;
  }

  V<D> gr, gg, gb, ga;
  LoadBytes(d, row.picture + i * 4, gr, gg, gb, ga);
  const V<D> outR = Lerp<D>(gr, cr, weight);
  const V<D> outG = Lerp<D>(gg, cg, weight);
  const V<D> outB = Lerp<D>(gb, cb, weight);
  const V<D> outA = Lerp<D>(ga, ca, weight);
  if (row.targetBytes != nullptr) {
    StoreBytes(d, outR, outG, outB, outA, row.targetBytes + i * 4);
  } else {
    hn::StoreInterleaved4(outR, outG, outB, outA, d, row.targetFloats + i * 4);
  }
}

// Whole vectors first, the rest with one-lane vectors, so every pixel goes through the same
// arithmetic.
void MatchRow(const Match& match, const Row& row, std::size_t count) {
  const hn::ScalableTag<float> d;
  const hn::CappedTag<float, 1> d1;
  const std::size_t n = hn::Lanes(d);
  std::size_t i = 0;
  for (; i + n <= count; i += n) MatchStep(d, match, row, i);
  for (; i < count; ++i) MatchStep(d1, match, row, i);
}

}  // namespace HWY_NAMESPACE
}  // namespace Vantori::Solvey::PostProcessing::BackgroundKernel
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Vantori::Solvey::PostProcessing {

namespace BackgroundKernel {

HWY_EXPORT(BoxRow);
HWY_EXPORT(EdgeIntoAlpha);
HWY_EXPORT(MatchRow);

void DispatchEdgeIntoAlpha(const float* pixels, float* means, std::size_t count) {
  HWY_DYNAMIC_DISPATCH(EdgeIntoAlpha)(pixels, means, count);
}

void DispatchBoxRow(const BoxRows& rows, std::size_t first, std::size_t count, std::size_t width,
                    float* columns, float* out) {
  HWY_DYNAMIC_DISPATCH(BoxRow)(rows, first, count, width, columns, out);
}

void DispatchMatchRow(const Match& match, const Row& row, std::size_t count) {
  HWY_DYNAMIC_DISPATCH(MatchRow)(match, row, count);
}

}  // namespace BackgroundKernel

namespace {

using BackgroundKernel::BoxRows;
using Match = SolveyBGMatch;
using BackgroundKernel::Room;
using BackgroundKernel::Row;
using M = SolveyColorMath;
using Pictures = SolveyShaderPictures;

constexpr const char* ReferenceProperty = "_bg";
constexpr const char* BlurredFrameProperty = "_fgblur";
constexpr const char* BlurredReferenceProperty = "_bgblur";
constexpr const char* BackgroundProperty = "_background";
constexpr const char* ScalarProperty = "scalar";

// Where the kernel reads one picture's rows: in place when it has the target's size and format, else
// sampled into working rows.
struct Reading {
  const Engine::PixelView* view;
  bool direct;
};

Reading FloatReading(const Engine::PixelView& view, int width, int height) {
  return {&view, Pictures::IsDirect(view, Engine::TextureFormat::RGBAFloat, width, height)};
}

// The rows above, at and below row y of `source` for BoxRow; sampled ones go to `lines` (three rows).
BoxRows RowsAround(const Reading& source, int y, int width, int height, float* lines) {
  BoxRows box;
  for (int k = 0; k < 3; ++k) {
    const int at = std::clamp(y - 1 + k, 0, height - 1);
    if (source.direct && source.view->format == Engine::TextureFormat::RGBA32) {
      box.bytes[k] = source.view->Row(at);
    } else if (source.direct) {
      box.floats[k] = Pictures::FloatRow(*source.view, at);
    } else {
      float* line = lines + static_cast<std::size_t>(width) * 4 * static_cast<std::size_t>(k);
      Engine::Sampler::ResampleRow(*source.view, Engine::Filter::Bilinear, width, height, at, line);
      box.floats[k] = line;
    }
  }
  return box;
}

// Row y of a float input at the target's size: in place, or sampled into `line`.
const float* FloatRowOf(const Reading& source, int y, int width, int height, float* line) {
  if (source.direct) return Pictures::FloatRow(*source.view, y);
  Engine::Sampler::ResampleRow(*source.view, Engine::Filter::Bilinear, width, height, y, line);
  return line;
}

// Makes the room's kept pictures for a width × height target: the reference's 3 × 3 means with the
// strength of its edge there in their alpha (the sum over the channels of |pixel − mean|), the
// blurred reference and the background, each rounded to RGBA bytes (`box`, `blur` and `picture`
// hold width × height × 4 bytes). Main thread (rows go to the renderer's workers).
void KeepRoom(const SolveyBGShader::Inputs& in, int width, int height, std::uint8_t* box, std::uint8_t* blur,
              std::uint8_t* picture) {
  // Read as floats, whatever its format, so that its means are of floats as in the reference.
  const Reading reference = FloatReading(in.reference, width, height);
  const Reading blurred = FloatReading(in.blurredReference, width, height);
  const Reading background = FloatReading(in.background, width, height);
  const std::size_t w = static_cast<std::size_t>(width);
  Engine::RowPool::Run(height, width, [&](int begin, int end) {
    const std::size_t chunkValues = static_cast<std::size_t>(BackgroundKernel::Chunk) * 4;
    float* columns = Engine::RowScratch::Floats(0, chunkValues * 2 + 8);
    float* means = columns + chunkValues + 8;
    float* lines = Engine::RowScratch::Floats(1, w * 4 * 4);
    for (int y = begin; y < end; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * w * 4;
      const BoxRows around = RowsAround(reference, y, width, height, lines);
      for (std::size_t x = 0; x < w; x += BackgroundKernel::Chunk) {
        const std::size_t count = std::min<std::size_t>(BackgroundKernel::Chunk, w - x);
        BackgroundKernel::DispatchBoxRow(around, x, count, w, columns, means);
        BackgroundKernel::DispatchEdgeIntoAlpha(around.floats[1] + x * 4, means, count);
        Engine::PixelKernels::FloatsToBytes(means, box + row + x * 4, count * 4);
      }
      Engine::PixelKernels::FloatsToBytes(FloatRowOf(blurred, y, width, height, lines + w * 12), blur + row,
                                          w * 4);
      Engine::PixelKernels::FloatsToBytes(FloatRowOf(background, y, width, height, lines + w * 12),
                                          picture + row, w * 4);
    }
  });
}

// Rows [begin, end) of a width × height draw into `target` (or, with `weights`, only the
// foreground weights), a chunk of each row at a time.
void DrawRows(const SolveyBGShader::Inputs& in, const Room& room, const Match& match, int width, int height,
              const Engine::MutablePixelView* target, float* weights, int begin, int end) {
  using Engine::TextureFormat;
  const Reading frame{&in.frame, Pictures::IsDirect(in.frame, TextureFormat::RGBA32, width, height)};
  const Reading blurred = FloatReading(in.blurredFrame, width, height);
  const bool targetDirect = weights != nullptr || target->format == TextureFormat::RGBA32;
  // Working memory: the box's column sums and the boxed chunk; and rows of the target's width for
  // three sampled rows of the frame, one of the blurred frame and the float result, used only for
  // inputs that cannot be read in place.
  const std::size_t chunkValues = static_cast<std::size_t>(BackgroundKernel::Chunk) * 4;
  const std::size_t w = static_cast<std::size_t>(width);
  float* columns = Engine::RowScratch::Floats(0, chunkValues * 2 + 8);
  float* frameBox = columns + chunkValues + 8;
  const bool sampling = !frame.direct || !blurred.direct || !targetDirect;
  float* lines = sampling ? Engine::RowScratch::Floats(1, w * 4 * 5) : nullptr;
  float* blurredLine = sampling ? lines + w * 12 : nullptr;
  float* floatRow = targetDirect ? nullptr : lines + w * 16;
  for (int y = begin; y < end; ++y) {
    const BoxRows around = RowsAround(frame, y, width, height, lines);
    const float* blurredRow = FloatRowOf(blurred, y, width, height, blurredLine);
    const std::size_t row = static_cast<std::size_t>(y) * w;
    for (std::size_t x = 0; x < w; x += BackgroundKernel::Chunk) {
      const std::size_t count = std::min<std::size_t>(BackgroundKernel::Chunk, w - x);
      BackgroundKernel::DispatchBoxRow(around, x, count, w, columns, frameBox);
      Row chunk;
      if (around.bytes[1] != nullptr) {
        chunk.frameBytes = around.bytes[1] + x * 4;
      } else {
        chunk.frameFloats = around.floats[1] + x * 4;
      }
      chunk.frameBox = frameBox;
      chunk.blurredFrame = blurredRow + x * 4;
      chunk.roomBox = room.box + (row + x) * 4;
      chunk.roomBlur = room.blur + (row + x) * 4;
      chunk.picture = room.picture + (row + x) * 4;
      if (weights != nullptr) {
        chunk.weights = weights + row + x;
      } else if (targetDirect) {
        chunk.targetBytes = target->Row(y) + x * 4;
      } else {
        chunk.targetFloats = floatRow + x * 4;
      }
      BackgroundKernel::DispatchMatchRow(match, chunk, count);
    }
    if (floatRow != nullptr) Engine::Sampler::StoreRow(floatRow, *target, y);
  }
}

Match MatchFor(const SolveyBGShader::Inputs& inputs, const SolveyBGShader::Settings& settings) {
  return Match(settings, SolveyBGShader::ExposureRatio(inputs.blurredFrame, inputs.blurredReference));
}

}  // namespace

void SolveyBGShader::Register() {
  std::vector<std::unique_ptr<Engine::ShaderPass>> passes;
  passes.push_back(std::make_unique<SolveyBGShader>());
  Engine::PropertyBlock properties;
  properties.SetFloat(ScalarProperty, Settings{}.scalar);
  Engine::Shader::Register(Name, std::move(passes), std::move(properties));
}

float SolveyBGShader::ExposureRatio(const Engine::PixelView& blurredFrame,
                                    const Engine::PixelView& blurredReference) {
  constexpr int Columns = 24;
  constexpr int Rows = 16;
  // Darker points say little: their noise and the offset of black weigh too much.
  constexpr float DarkestRoom = 0.08f;
  std::array<float, Columns * Rows> ratios;
  std::size_t count = 0;
  for (int row = 0; row < Rows; ++row) {
    for (int column = 0; column < Columns; ++column) {
      const float u = (static_cast<float>(column) + 0.5f) / static_cast<float>(Columns);
      const float v = (static_cast<float>(row) + 0.5f) / static_cast<float>(Rows);
      const Engine::Color live = Engine::Sampler::Sample(blurredFrame, Engine::Filter::Bilinear, u, v);
      const Engine::Color room = Engine::Sampler::Sample(blurredReference, Engine::Filter::Bilinear, u, v);
      const float liveMean = (live.r + live.g + live.b) * Match::OneThird;
      const float roomMean = (room.r + room.g + room.b) * Match::OneThird;
      if (roomMean > DarkestRoom && liveMean > 0.0f) ratios[count++] = liveMean / roomMean;
    }
  }
  if (count < ratios.size() / 4) return 1.0f;
  const auto middle = ratios.begin() + static_cast<std::ptrdiff_t>(count / 2);
  std::nth_element(ratios.begin(), middle, ratios.begin() + static_cast<std::ptrdiff_t>(count));
  return std::clamp(*middle, 0.8f, 1.25f);
}

float SolveyBGShader::ForegroundWeight(const Settings& settings, float exposureRatio, const float (&frame)[4],
                                       const float (&frameBox)[4], const float (&blurredFrame)[4],
                                       const float (&referenceBox)[4], const float (&blurredReference)[4]) {
  return Match(settings, exposureRatio).Weight(frame, frameBox, blurredFrame, referenceBox, blurredReference);
}

void SolveyBGShader::DrawForegroundWeights(const Inputs& inputs, const Settings& settings, int width,
                                           int height, float* weights) {
  if (width <= 0 || height <= 0 || weights == nullptr) return;
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  std::vector<std::uint8_t> box(bytes), blur(bytes), picture(bytes);
  KeepRoom(inputs, width, height, box.data(), blur.data(), picture.data());
  const Room room{box.data(), blur.data(), picture.data()};
  const Match match = MatchFor(inputs, settings);
  Engine::RowPool::Run(height, width, [&](int begin, int end) {
    DrawRows(inputs, room, match, width, height, nullptr, weights, begin, end);
  });
}

void SolveyBGShader::DrawReference(const Inputs& inputs, const Engine::MutablePixelView& target,
                                   const Settings& settings, float* weights) {
  if (target.Empty()) return;
  const Match match = MatchFor(inputs, settings);
  const int width = target.width;
  const int height = target.height;
  const std::vector<float> frame = Pictures::Resampled(inputs.frame, width, height);
  const std::vector<float> frameBox = Pictures::Means(inputs.frame, frame, width, height);
  const std::vector<float> blurredFrame = Pictures::Resampled(inputs.blurredFrame, width, height);
  const std::vector<float> reference = Pictures::Resampled(inputs.reference, width, height);
  std::vector<float> roomBox = Pictures::Means({}, reference, width, height);
  for (std::size_t i = 0; i < roomBox.size(); i += 4) {
    roomBox[i + 3] = M::Abs(reference[i] - roomBox[i]) + M::Abs(reference[i + 1] - roomBox[i + 1]) +
                     M::Abs(reference[i + 2] - roomBox[i + 2]);
  }
  std::vector<float> roomBlur = Pictures::Resampled(inputs.blurredReference, width, height);
  std::vector<float> picture = Pictures::Resampled(inputs.background, width, height);
  Pictures::Round(roomBox);
  Pictures::Round(roomBlur);
  Pictures::Round(picture);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4;
      const float weight = match.Weight(&frame[i], &frameBox[i], &blurredFrame[i], &roomBox[i], &roomBlur[i]);
      if (weights != nullptr) weights[i / 4] = weight;
      const float* c = &frame[i];
      const float* g = &picture[i];
      const float out[4] = {M::Lerp(g[0], c[0], weight), M::Lerp(g[1], c[1], weight),
                            M::Lerp(g[2], c[2], weight), M::Lerp(g[3], c[3], weight)};
      Pictures::Store(out, target, x, y);
    }
  }
}

bool SolveyBGShader::Prepare(const Engine::DrawContext& draw) {
  inputs_ = {draw.Source(), draw.GetTexture(ReferenceProperty), draw.GetTexture(BlurredFrameProperty),
             draw.GetTexture(BlurredReferenceProperty), draw.GetTexture(BackgroundProperty)};
  settings_ = {draw.GetFloat(ScalarProperty)};
  exposure_ = ExposureRatio(inputs_.blurredFrame, inputs_.blurredReference);
  // The room's pictures are made again only when one of their textures has been published since.
  const char* names[3] = {ReferenceProperty, BlurredReferenceProperty, BackgroundProperty};
  const Engine::PixelView* views[3] = {&inputs_.reference, &inputs_.blurredReference, &inputs_.background};
  std::array<KeptFrom, 3> from{};
  for (int k = 0; k < 3; ++k) {
    const Engine::Texture* texture = draw.GetMaterial().GetTexture(names[k]);
    from[k] = {texture != nullptr ? texture->Handle() : Engine::ObjectHandle{},
               texture != nullptr ? texture->Version() : 0, views[k]->data};
  }
  const Engine::MutablePixelView& target = draw.Target();
  if (from != keptFrom_ || target.width != keptWidth_ || target.height != keptHeight_) {
    const std::size_t bytes =
        static_cast<std::size_t>(target.width) * static_cast<std::size_t>(target.height) * 4;
    roomBox_.resize(bytes);
    roomBlur_.resize(bytes);
    picture_.resize(bytes);
    KeepRoom(inputs_, target.width, target.height, roomBox_.data(), roomBlur_.data(), picture_.data());
    keptFrom_ = from;
    keptWidth_ = target.width;
    keptHeight_ = target.height;
  }
  return true;
}

void SolveyBGShader::Run(const Engine::DrawContext& draw, int begin, int end) const {
  const Engine::MutablePixelView& target = draw.Target();
  const Room room{roomBox_.data(), roomBlur_.data(), picture_.data()};
  DrawRows(inputs_, room, Match(settings_, exposure_), target.width, target.height, &target, nullptr, begin,
           end);
}

}  // namespace Vantori::Solvey::PostProcessing
#endif  // HWY_ONCE
