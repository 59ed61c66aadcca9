#include "platform/media/ImagePixels.h"

namespace Platform {

ImagePixels ImagePixels::CopyOf(const Engine::Texture2D& texture) {
  ImagePixels pixels;
  pixels.width = texture.Width();
  pixels.height = texture.Height();
  // The 8-bit formats are copied as they are; only a float texture needs converting.
  std::span<const std::uint8_t> source;
  switch (texture.Format()) {
    case Engine::TextureFormat::RGB24:
      pixels.channels = 3;
      source = texture.RawData();
      break;
    case Engine::TextureFormat::RGBA32:
      pixels.channels = 4;
      source = texture.RawData();
      break;
    case Engine::TextureFormat::RGBAFloat:
      pixels.channels = 4;
      source = texture.Rgba();
      break;
  }
  pixels.bytes.assign(source.begin(), source.end());
  return pixels;
}

}  // namespace Platform
