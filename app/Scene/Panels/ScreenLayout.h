#pragma once

#include "engine/core/Vector2.h"

namespace Vantori::Scene {

// Where the screens put their bars, in canvas units: upright, the controls sit in a strip along the
// bottom; turned, in a rail along the right-hand side, with the top bar and the cards in the area left
// of it, as phone cameras do.
struct ScreenLayout {
  static constexpr float BottomBarHeight = 460.0f;
  static constexpr float SideRailWidth = 420.0f;
  static constexpr float TopBarHeight = 168.0f;
  // The shutter's centre: in the strip from its bottom, in the rail from the rail's bottom.
  static constexpr float ShutterFromBottom = 190.0f;
  static constexpr float ShutterInRail = 0.5f;
  // The photo/video labels above the shutter upright; turned, a row at the bottom of the picture.
  static constexpr float ModeRowFromBottom = 382.0f;
  static constexpr float ModeRowLandscapeFromBottom = 110.0f;
  static constexpr float ModeSpacing = 200.0f;
  static constexpr float CardWidthLandscape = 980.0f;
};

}  // namespace Vantori::Scene
