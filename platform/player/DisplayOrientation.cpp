/*
 * Tests a display matrix for mirroring first, then rounds its rotation to the nearest quarter
 * turn.
 */
#include "platform/player/DisplayOrientation.h"

#include <cmath>

extern "C" {
#include <libavutil/display.h>
}

namespace Platform {

VideoOrientation OrientationFromDisplayMatrix(const std::int32_t* matrix) {
  if (matrix == nullptr) return VideoOrientation::Landscape;
  // A negative determinant means the matrix mirrors. Doubles hold the products, which could
  // overflow 32 bits.
  const double determinant =
      static_cast<double>(matrix[0]) * matrix[4] - static_cast<double>(matrix[1]) * matrix[3];
  if (determinant < 0.0) return VideoOrientation::PortraitHorizontalMirror;
  // FFmpeg counts the angle counter-clockwise; phones store the clockwise turn of the sensor.
  const double counterClockwise = av_display_rotation_get(matrix);
  if (!std::isfinite(counterClockwise)) return VideoOrientation::Landscape;
  const long quarters = std::lround(-counterClockwise / 90.0);
  // The remainder keeps its sign in C++: 90 degrees counter-clockwise gives -1, which becomes 3,
  // PortraitFlipped.
  switch (((quarters % 4) + 4) % 4) {
    case 1:
      return VideoOrientation::Portrait;
    case 2:
      return VideoOrientation::LandscapeFlipped;
    case 3:
      return VideoOrientation::PortraitFlipped;
    default:
      return VideoOrientation::Landscape;
  }
}

}  // namespace Platform
