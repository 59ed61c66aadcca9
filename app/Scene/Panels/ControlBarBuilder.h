#pragma once

#include "engine/core/Template.h"

namespace Vantori::Scene {

// The control bar of the main screen, "Control Bar Panel": the photo and video labels, the shutter
// ("Pre Record Button"), the background button with its thumbnail and the camera switch; a strip
// along the bottom upright, a rail along the side turned. Copied over the whole main screen.
class ControlBarBuilder {
 public:
  static Engine::Template Build();
};

}  // namespace Vantori::Scene
