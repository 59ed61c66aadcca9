#include "platform/ffmpeg/SwsToRgba.h"

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace Platform {

void SwsToRgba::Convert(SwsContext* scaler, const AVFrame& frame, std::vector<std::uint8_t>& rgba) {
  const std::size_t bytes =
      static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) * 4;
  // Shrinking keeps the memory, so with the capacity there this neither allocates nor copies.
  rgba.resize(bytes + Overrun);
  std::uint8_t* planes[4] = {rgba.data(), nullptr, nullptr, nullptr};
  const int strides[4] = {frame.width * 4, 0, 0, 0};
  sws_scale(scaler, frame.data, frame.linesize, 0, frame.height, planes, strides);
  rgba.resize(bytes);
}

}  // namespace Platform
