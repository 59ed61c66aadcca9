/*
 * Gives the plain per-pixel shader references their inputs and outputs. A picture of another size
 * or format is first resampled to RGBA floats at the target's size; those floats can then be
 * averaged or rounded, and finished pixels are written out one at a time in the target's format.
 * Float pictures are packed without row padding, so channel c of pixel (x, y) sits at (y * width +
 * x) * 4 + c. No state is shared between the functions.
 */
#include "app/_Solvey/Scripts/Shaders/SolveyShaderPictures.h"

#include <cstdint>
#include <cstring>

#include "engine/render/ReferenceKernels.h"

namespace Vantori::Solvey::PostProcessing {

// The row stride is not compared, so a direct view may still have padded rows and has to be read
// through Row(y).
bool SolveyShaderPictures::IsDirect(const Engine::PixelView& view, Engine::TextureFormat format, int width,
                                    int height) {
  return !view.Empty() && view.format == format && view.width == width && view.height == height;
}

// Only reinterprets the bytes: the caller must already know that the view's format is RGBAFloat,
// for example from IsDirect.
const float* SolveyShaderPictures::FloatRow(const Engine::PixelView& view, int y) {
  return reinterpret_cast<const float*>(view.Row(y));
}

std::vector<float> SolveyShaderPictures::Resampled(const Engine::PixelView& view, int width, int height) {
  std::vector<float> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  // The stride is four floats of 4 bytes a pixel, so a 1920 pixel wide row takes 30720 bytes.
  Engine::ReferenceKernels::Blit(
      view, {reinterpret_cast<std::uint8_t*>(pixels.data()), width, height, Engine::TextureFormat::RGBAFloat,
             static_cast<std::size_t>(width) * 16});
  return pixels;
}

void SolveyShaderPictures::Store(const float (&rgba)[4], const Engine::MutablePixelView& target, int x,
                                 int y) {
  std::uint8_t* p = target.Row(y) + static_cast<std::size_t>(x) * Engine::BytesPerPixel(target.format);
  switch (target.format) {
    case Engine::TextureFormat::RGBAFloat:
      // Floats are copied as they are, so values outside 0 to 1 survive here, unlike in the byte
      // formats.
      std::memcpy(p, rgba, sizeof rgba);
      break;
    case Engine::TextureFormat::RGBA32:
      for (int c = 0; c < 4; ++c) p[c] = Engine::ReferenceKernels::ToByte(rgba[c]);
      break;
    case Engine::TextureFormat::RGB24:
      // Three bytes a pixel leave no room for alpha, which is dropped.
      for (int c = 0; c < 3; ++c) p[c] = Engine::ReferenceKernels::ToByte(rgba[c]);
      break;
  }
}

// `picture` must hold width * height * 4 floats even when the bytes of `view` are used, because it
// also sets the size of the result.
std::vector<float> SolveyShaderPictures::Means(const Engine::PixelView& view,
                                               const std::vector<float>& picture, int width, int height) {
  const bool bytes = IsDirect(view, Engine::TextureFormat::RGBA32, width, height);
  std::vector<float> out(picture.size());
  // Repeats the edge pixels: at x = 0 the three taps read columns 0, 0 and 1.
  const auto clamped = [](int v, int size) { return v < 0 ? 0 : (v >= size ? size - 1 : v); };
  const auto at = [&](int x, int y, int c) {
    return picture[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4 + c];
  };
  for (int y = 0; y < height; ++y) {
    const int above = clamped(y - 1, height), below = clamped(y + 1, height);
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < 4; ++c) {
        float column[3];
        int wholes = 0;
        for (int k = 0; k < 3; ++k) {
          const int px = clamped(x - 1 + k, width);
          if (bytes) {
            // Bytes are summed as whole numbers, which is exact; the largest sum is 9 * 255 =
            // 2295.
            wholes += view.Row(above)[px * 4 + c] + view.Row(y)[px * 4 + c] + view.Row(below)[px * 4 + c];
          } else {
            // Each column is summed first and the three columns afterwards. Float addition depends
            // on its order, so regrouping these sums can change the last bits of the mean.
            column[k] = at(px, above, c) + at(px, y, c) + at(px, below, c);
          }
        }
        // One factor both averages and scales the bytes: nine taps of 51 sum to 459, and 459 /
        // 2295 gives 0.2.
        out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4 + c] =
            bytes ? static_cast<float>(wholes) * (1.0f / (9.0f * 255.0f))
                  : (column[0] + column[1] + column[2]) * (1.0f / 9.0f);
      }
    }
  }
  return out;
}

// Values as the pass keeps them: rounded to bytes and read back.
void Round(std::vector<float>& values) {
  for (float& v : values)
    v = static_cast<float>(Engine::ReferenceKernels::ToByte(v)) * Engine::ReferenceKernels::ByteScale;
}

void SolveyShaderPictures::Round(std::vector<float>& values) {
  for (float& v : values) {
    v = static_cast<float>(Engine::ReferenceKernels::ToByte(v)) * Engine::ReferenceKernels::ByteScale;
  }
}

}  // namespace Vantori::Solvey::PostProcessing
