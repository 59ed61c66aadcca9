#pragma once

#include <cstdint>
#include <vector>

#include "platform/camera/CameraImage.h"

namespace Platform {

// One frame as a backend hands it over: the record, RGBA pixels and, where the source knows its
// scene, the true coverage of the regions that picture quality is measured on. Buffers are reused
// from frame to frame, so a producer resizes them only when the frame size changes.
struct CameraFrame {
  CameraImage image;
  // width × height × 4 bytes, red, green, blue, alpha (255), top row first.
  std::vector<std::uint8_t> rgba;
  // width × height coverages 0 (absent) to 255 (full), top row first, of what the picture shows of
  // the green cloth and of the person (the person's visible part, not what the cloth hides). Empty
  // when the source does not know.
  std::vector<std::uint8_t> clothMask;
  std::vector<std::uint8_t> personMask;
};

}  // namespace Platform
