#pragma once

#include <cstdint>

#include "engine/core/Color.h"
#include "engine/render/PixelView.h"

namespace Engine {

enum class Filter { Nearest, Bilinear };

// Reading pictures of any format as rows of RGBA floats (8-bit channels become value ÷ 255) and
// writing such rows back, for the renderer's kernels. Built on PixelKernels; any thread; each thread
// keeps its working rows between calls, so nothing is allocated once they are large enough. An empty
// source reads as transparent black. Output buffers hold 4 floats a pixel.
class Sampler {
 public:
  // Row y (top first, clamped to the picture) of `src`: src.width pixels, so only for a buffer of the
  // source's own width; kernels reading other textures use ResampleRow.
  static void LoadRow(const PixelView& src, int y, float* rgba);
  // dst.width pixels into row y of `dst`, converted to its format (8-bit channels clamped and rounded).
  static void StoreRow(const float* rgba, const MutablePixelView& dst, int y);
  // Row `row` (top first) of a `width` × `height` grid laid over `src`: each output pixel samples
  // `src` at the texture coordinates of its centre. A grid of the source's own size reads it exactly.
  static void ResampleRow(const PixelView& src, Filter filter, int width, int height, int row, float* rgba);
  // `count` pixels at texture coordinates (u[i], v[i]): u to the right, v upwards, 0 to 1 across the
  // picture; outside that range the edge texels repeat.
  static void SamplePoints(const PixelView& src, Filter filter, const float* u, const float* v, int count,
                           float* rgba);
  static Color Sample(const PixelView& src, Filter filter, float u, float v);
  // `pixels` pixels from one format into another.
  static void ConvertRow(const std::uint8_t* src, TextureFormat from, std::uint8_t* dst, TextureFormat to,
                         int pixels);
};

}  // namespace Engine
