#include "app/_Solvey/Scripts/Shaders/SolveyShaderPictures.h"

#include <cstdint>
#include <cstring>

#include "engine/render/ReferenceKernels.h"

namespace Vantori::Solvey::PostProcessing {

bool SolveyShaderPictures::IsDirect(const Engine::PixelView& view, Engine::TextureFormat format, int width,
                                    int height) {
  return !view.Empty() && view.format == format && view.width == width && view.height == height;
}

const float* SolveyShaderPictures::FloatRow(const Engine::PixelView& view, int y) {
  return reinterpret_cast<const float*>(view.Row(y));
}

std::vector<float> SolveyShaderPictures::Resampled(const Engine::PixelView& view, int width, int height) {
  std::vector<float> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  Engine::ReferenceKernels::Blit(view, {reinterpret_cast<std::uint8_t*>(pixels.data()), width, height,
                                        Engine::TextureFormat::RGBAFloat, static_cast<std::size_t>(width) * 16});
  return pixels;
}

void SolveyShaderPictures::Store(const float (&rgba)[4], const Engine::MutablePixelView& target, int x, int y) {
  std::uint8_t* p = target.Row(y) + static_cast<std::size_t>(x) * Engine::BytesPerPixel(target.format);
  switch (target.format) {
    case Engine::TextureFormat::RGBAFloat:
      std::memcpy(p, rgba, sizeof rgba);
      break;
    case Engine::TextureFormat::RGBA32:
      for (int c = 0; c < 4; ++c) p[c] = Engine::ReferenceKernels::ToByte(rgba[c]);
      break;
    case Engine::TextureFormat::RGB24:
      for (int c = 0; c < 3; ++c) p[c] = Engine::ReferenceKernels::ToByte(rgba[c]);
      break;
  }
}

}  // namespace Vantori::Solvey::PostProcessing
