#pragma once

#include "engine/core/Matrix4x4.h"
#include "platform/player/PlayerTypes.h"

namespace Platform {

// The texture-coordinate transform that shows a stored picture upright: it takes a point (u, v, 0)
// of the upright picture (0 to 1, v upwards) to the point of the stored texture to sample there.
// Portrait turns the stored picture a quarter turn clockwise, PortraitFlipped counter-clockwise,
// LandscapeFlipped half a turn; PortraitHorizontalMirror is Portrait mirrored left to right.
Engine::Matrix4x4 TextureMatrixFor(VideoOrientation orientation);

// Whether the upright picture is the stored one turned a quarter turn, its width and height swapped.
bool IsQuarterTurn(VideoOrientation orientation);

}  // namespace Platform
