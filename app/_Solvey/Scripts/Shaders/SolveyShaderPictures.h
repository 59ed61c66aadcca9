#pragma once

#include <vector>

#include "engine/render/PixelView.h"

namespace Vantori::Solvey::PostProcessing {

// How the effect's shaders reach their pictures: which inputs a kernel can read in place, and the
// plain sampling and storing their references use (the same taps and rounding as the renderer's).
// Any thread; nothing kept.
class SolveyShaderPictures {
 public:
  // True when `view` has pixels of `format` at width × height, so a kernel reads its rows in place.
  static bool IsDirect(const Engine::PixelView& view, Engine::TextureFormat format, int width, int height);
  // Row y of a float picture.
  static const float* FloatRow(const Engine::PixelView& view, int y);
  // `view` as RGBA floats at the pixels of a width × height target, rows top first: bilinear when the
  // sizes differ, as the kernels sample it; an empty view gives transparent black.
  static std::vector<float> Resampled(const Engine::PixelView& view, int width, int height);
  // The mean of the 3 × 3 pixels around every pixel (edges repeated), as the background kernel makes
  // it: of the bytes of `view` when it is 8-bit at width × height (the kernel reads those in
  // place), else of `picture`, the input sampled as floats.
  static std::vector<float> Means(const Engine::PixelView& view, const std::vector<float>& picture, int width,
                                  int height);
  // Values as a kernel keeps them in bytes: rounded to 8 bits and read back.
  static void Round(std::vector<float>& values);
  // One RGBA pixel into (x, y) of `target`, converted to its format as the renderer stores rows.
  static void Store(const float (&rgba)[4], const Engine::MutablePixelView& target, int x, int y);
};

}  // namespace Vantori::Solvey::PostProcessing
