#pragma once

#include <cstdint>
#include <vector>

namespace Platform {

// One decoded picture as the player shows it.
struct VideoFrame {
  std::vector<std::uint8_t> rgba;  // width × height × 4 bytes, rows top first
  int width = 0;
  int height = 0;
  double seconds = 0.0;  // presentation time, from the start of the stream
  std::int64_t index = 0;
};

}  // namespace Platform
