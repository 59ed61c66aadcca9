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
  // One RGBA pixel into (x, y) of `target`, converted to its format as the renderer stores rows.
  static void Store(const float (&rgba)[4], const Engine::MutablePixelView& target, int x, int y);
};

}  // namespace Vantori::Solvey::PostProcessing
