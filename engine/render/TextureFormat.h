#pragma once

#include <cstddef>

namespace Engine {

// How a texture's pixels are laid out in memory. Channels are stored red, green, blue (, alpha).
enum class TextureFormat {
  RGB24,     // three bytes a pixel; reads as opaque
  RGBA32,    // four bytes a pixel
  RGBAFloat  // four 32-bit floats a pixel, not clamped
};

// The formats a render texture can have: Default is RGBA with 8 bits per channel, ARGBFloat four
// 32-bit float channels (kept in memory as red, green, blue, alpha like every other format).
enum class RenderTextureFormat { Default, ARGBFloat };

constexpr std::size_t BytesPerPixel(TextureFormat format) {
  switch (format) {
    case TextureFormat::RGB24:
      return 3;
    case TextureFormat::RGBA32:
      return 4;
    case TextureFormat::RGBAFloat:
      return 16;
  }
  return 4;
}

constexpr TextureFormat PixelFormatOf(RenderTextureFormat format) {
  return format == RenderTextureFormat::ARGBFloat ? TextureFormat::RGBAFloat : TextureFormat::RGBA32;
}

// The largest width or height a texture may have; larger requests are clamped with a warning.
inline constexpr int MaxTextureSize = 16384;

}  // namespace Engine
