#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/media/ImageFormat.h"
#include "platform/media/ImagePixels.h"

namespace Platform {

// Turns pixels into the bytes of a picture file. JPEG: quality 92 with the colour at half resolution
// (4:2:0), as phone cameras store photos; alpha is dropped. PNG: lossless, alpha kept. Any thread.
class ImageEncoder {
 public:
  static constexpr int JpegQuality = 92;

  // Throws std::runtime_error when the pixels are empty or the encoder fails.
  static std::vector<std::uint8_t> Encode(const ImagePixels& pixels, ImageFormat format);
  // The file name extension, with its dot.
  static std::string_view Extension(ImageFormat format);
};

}  // namespace Platform
