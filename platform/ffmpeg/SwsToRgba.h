#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct AVFrame;
struct SwsContext;

namespace Platform {

// Converts a decoded picture into tightly packed RGBA rows. swscale's vector code writes whole blocks
// of pixels and so runs past the end of the last row when the width is not a multiple of the block;
// the buffer holds that much more while it writes, and `rgba` ends up exactly width × height × 4 bytes.
class SwsToRgba {
 public:
  // Room for the widest block swscale writes at once (16 RGBA pixels), with some to spare; a buffer
  // with this much capacity beyond the picture is converted into without allocating.
  static constexpr std::size_t Overrun = 256;

  static void Convert(SwsContext* scaler, const AVFrame& frame, std::vector<std::uint8_t>& rgba);
};

}  // namespace Platform
