#pragma once

#include <optional>
#include <vector>

#include "platform/camera/v4l2/V4l2Device.h"

namespace Platform {

// A way a node can stream that the camera can convert: pixel format, size and the frame rates it
// offers there (ascending, whole frames per second).
struct V4l2Mode {
  std::uint32_t fourcc = 0;
  V4l2FrameSize size;
  std::vector<int> framesPerSecond;
};

// Picks the mode a camera streams in. A smooth picture comes first (25 frames per second or more,
// where any mode reaches it), then the largest size within the target (the smallest above it when
// none fits), then the higher rate up to 30, then the cheaper conversion (YUYV, NV12, MJPEG).
class V4l2ModeChooser {
 public:
  static constexpr V4l2FrameSize kDefaultTarget{1280, 720};

  // The convertible modes of an open node; empty when it offers none or fails to tell.
  static std::vector<V4l2Mode> List(V4l2Device& device);
  static std::optional<V4l2Mode> Choose(const std::vector<V4l2Mode>& modes,
                                        V4l2FrameSize target = kDefaultTarget);
  // The rate of `mode` nearest to the one asked for; ties go to the higher rate.
  static int NearestRate(const V4l2Mode& mode, int framesPerSecond);
};

}  // namespace Platform
