/*
 * Moves pixels between stored formats and RGBA float rows, and resamples pictures row by row.
 * RGB24 has no direct path to or from floats, so it passes through a four-channel byte row in the
 * thread's Scratch. ResampleRow takes the nearest row through LoadRow, or blends two source rows
 * into one line and then blends along that line with cached taps. The point functions hand their
 * work to PixelKernels.
 */
#include "engine/render/Sampler.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/render/PixelKernels.h"
#include "engine/render/Taps.h"

namespace Engine {

namespace {

// The calling thread's working rows, grown to the largest size asked for and then reused.
struct Scratch {
  std::vector<std::uint8_t> bytesA;
  std::vector<std::uint8_t> bytesB;
  // The source-width row that ResampleRow works on. LoadRow may fill it while using bytesA itself,
  // so the two must stay separate buffers.
  std::vector<float> floats;
  // Bilinear taps along a row, kept for the last pair of source and output widths: every row of a
  // draw uses the same ones.
  int tapsFrom = 0;
  int tapsTo = 0;
  std::vector<std::int32_t> first;
  std::vector<std::int32_t> second;
  std::vector<float> weight;
};

Scratch& Local() {
  thread_local Scratch scratch;
  return scratch;
}

template <class T>
T* Grow(std::vector<T>& buffer, std::size_t count) {
  // Growing may move the memory, so a pointer from an earlier call on the same buffer must not be
  // used afterwards.
  if (buffer.size() < count) buffer.resize(count);
  return buffer.data();
}

const float* AsFloats(const std::uint8_t* bytes) {
  return reinterpret_cast<const float*>(bytes);
}

}  // namespace

void Sampler::LoadRow(const PixelView& src, int y, float* rgba) {
  if (src.Empty()) return;
  const std::size_t width = static_cast<std::size_t>(src.width);
  const std::uint8_t* row = src.Row(std::clamp(y, 0, src.height - 1));
  switch (src.format) {
    case TextureFormat::RGBA32:
      PixelKernels::BytesToFloats(row, rgba, width * 4);
      break;
    case TextureFormat::RGBAFloat:
      PixelKernels::CopyBytes(row, reinterpret_cast<std::uint8_t*>(rgba), width * 16);
      break;
    case TextureFormat::RGB24: {
      std::uint8_t* expanded = Grow(Local().bytesA, width * 4);
      PixelKernels::RgbToRgba(row, expanded, width);
      PixelKernels::BytesToFloats(expanded, rgba, width * 4);
      break;
    }
  }
}

void Sampler::StoreRow(const float* rgba, const MutablePixelView& dst, int y) {
  if (dst.Empty()) return;
  const std::size_t width = static_cast<std::size_t>(dst.width);
  // y is not clamped here, unlike in LoadRow, so it must be a row of dst.
  std::uint8_t* row = dst.Row(y);
  switch (dst.format) {
    case TextureFormat::RGBA32:
      PixelKernels::FloatsToBytes(rgba, row, width * 4);
      break;
    case TextureFormat::RGBAFloat:
      PixelKernels::CopyBytes(reinterpret_cast<const std::uint8_t*>(rgba), row, width * 16);
      break;
    case TextureFormat::RGB24: {
      std::uint8_t* packed = Grow(Local().bytesA, width * 4);
      PixelKernels::FloatsToBytes(rgba, packed, width * 4);
      PixelKernels::RgbaToRgb(packed, row, width);
      break;
    }
  }
}

void Sampler::ResampleRow(const PixelView& src, Filter filter, int width, int height, int row, float* rgba) {
  if (width <= 0 || height <= 0) return;
  if (src.Empty()) {
    std::fill(rgba, rgba + static_cast<std::size_t>(width) * 4, 0.0f);
    return;
  }
  // Checked before the filter, so at equal size both filters give the stored values without
  // blending.
  if (src.width == width && src.height == height) {
    LoadRow(src, row, rgba);
    return;
  }
  const float u0 = 0.5f / static_cast<float>(width);
  const float du = 1.0f / static_cast<float>(width);
  // The centre of the output row, as a fraction from the top: row 0 of 2 gives 0.25, which over 4
  // source rows is position 1.0, or 0.5 once the bilinear branch takes off its half.
  const float t = (static_cast<float>(row) + 0.5f) / static_cast<float>(height);
  const std::size_t values = static_cast<std::size_t>(src.width) * 4;
  Scratch& scratch = Local();
  float* line = Grow(scratch.floats, values);
  if (filter == Filter::Nearest) {
    LoadRow(src, NearestTap(t * static_cast<float>(src.height), src.height), line);
    PixelKernels::NearestRow(line, src.width, u0, du, rgba, width);
    return;
  }
  // Rows first, over the whole source row, then along it: each source value is read once.
  const Taps ty = LinearTaps(t * static_cast<float>(src.height) - 0.5f, src.height);
  const std::uint8_t* a = src.Row(ty.first);
  const std::uint8_t* b = src.Row(ty.second);
  switch (src.format) {
    case TextureFormat::RGBA32:
      PixelKernels::LerpBytes(a, b, ty.weight, line, values);
      break;
    case TextureFormat::RGBAFloat:
      PixelKernels::LerpFloats(AsFloats(a), AsFloats(b), ty.weight, line, values);
      break;
    case TextureFormat::RGB24: {
      // Both rows are needed at once, hence two buffers. The added alpha is 255 in each, so the
      // blend stays opaque.
      std::uint8_t* ea = Grow(scratch.bytesA, values);
      std::uint8_t* eb = Grow(scratch.bytesB, values);
      PixelKernels::RgbToRgba(a, ea, static_cast<std::size_t>(src.width));
      PixelKernels::RgbToRgba(b, eb, static_cast<std::size_t>(src.width));
      PixelKernels::LerpBytes(ea, eb, ty.weight, line, values);
      break;
    }
  }
  // The taps depend on these two widths alone, since u0 and du come from the output width. Rows of
  // one draw reuse them, but switching between sources of different widths computes them afresh
  // each time.
  if (scratch.tapsFrom != src.width || scratch.tapsTo != width) {
    const std::size_t count = static_cast<std::size_t>(width);
    PixelKernels::BilinearTaps(src.width, u0, du, width, Grow(scratch.first, count),
                               Grow(scratch.second, count), Grow(scratch.weight, count));
    scratch.tapsFrom = src.width;
    scratch.tapsTo = width;
  }
  // The tap buffers may be longer than this row after a wider draw; the first width entries are
  // the ones that count.
  PixelKernels::LerpPixels(line, scratch.first.data(), scratch.second.data(), scratch.weight.data(), rgba,
                           width);
}

void Sampler::SamplePoints(const PixelView& src, Filter filter, const float* u, const float* v, int count,
                           float* rgba) {
  if (count <= 0) return;
  if (filter == Filter::Nearest) {
    PixelKernels::NearestPoints(src, u, v, rgba, count);
  } else {
    PixelKernels::BilinearPoints(src, u, v, rgba, count);
  }
}

Color Sampler::Sample(const PixelView& src, Filter filter, float u, float v) {
  float rgba[4];
  // A single point is an array of one, so the addresses of u and v serve as the coordinate lists.
  SamplePoints(src, filter, &u, &v, 1, rgba);
  return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

void Sampler::ConvertRow(const std::uint8_t* src, TextureFormat from, std::uint8_t* dst, TextureFormat to,
                         int pixels) {
  if (pixels <= 0) return;
  const std::size_t count = static_cast<std::size_t>(pixels);
  // Copying bytes here keeps float values outside 0 to 1, which a trip through bytes would clamp.
  // It also leaves the switch with unequal formats, so each else below means the one format left
  // over.
  if (from == to) {
    PixelKernels::CopyBytes(src, dst, count * BytesPerPixel(from));
    return;
  }
  // Used only where the target is RGBAFloat, and dst must then be aligned for floats.
  float* floats = reinterpret_cast<float*>(dst);
  switch (from) {
    case TextureFormat::RGB24:
      if (to == TextureFormat::RGBA32) {
        PixelKernels::RgbToRgba(src, dst, count);
      } else {
        std::uint8_t* expanded = Grow(Local().bytesA, count * 4);
        PixelKernels::RgbToRgba(src, expanded, count);
        PixelKernels::BytesToFloats(expanded, floats, count * 4);
      }
      break;
    case TextureFormat::RGBA32:
      if (to == TextureFormat::RGB24) {
        PixelKernels::RgbaToRgb(src, dst, count);
      } else {
        PixelKernels::BytesToFloats(src, floats, count * 4);
      }
      break;
    case TextureFormat::RGBAFloat:
      if (to == TextureFormat::RGBA32) {
        PixelKernels::FloatsToBytes(AsFloats(src), dst, count * 4);
      } else {
        std::uint8_t* packed = Grow(Local().bytesA, count * 4);
        PixelKernels::FloatsToBytes(AsFloats(src), packed, count * 4);
        PixelKernels::RgbaToRgb(packed, dst, count);
      }
      break;
  }
}

}  // namespace Engine
