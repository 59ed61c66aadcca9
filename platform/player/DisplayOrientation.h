#pragma once

#include <cstdint>

#include "platform/player/PlayerTypes.h"

namespace Platform {

// The orientation a stream's display matrix (FFmpeg's nine 16.16 and 2.30 fixed-point values, as the
// MP4 track header stores them) asks for; a turn between the quarter turns counts as the nearest one,
// any mirroring as the mirrored portrait, and no matrix (null) or a degenerate one as landscape.
VideoOrientation OrientationFromDisplayMatrix(const std::int32_t* matrix);

}  // namespace Platform
