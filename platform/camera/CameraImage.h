#pragma once

#include <cstdint>
#include <optional>

namespace Platform {

// What is known of one camera frame besides its pixels: the record the app reads per frame. A plain
// value.
struct CameraImage {
  // Increases from frame to frame of a source (a gap: frames skipped or dropped); -1: none yet.
  std::int64_t frameIndex = -1;
  double timestamp = 0.0;  // seconds on the source's own clock
  int width = 0;
  int height = 0;
  std::optional<float> exposureDuration;  // seconds, when the source reports it
  std::optional<float> iso;
};

}  // namespace Platform
