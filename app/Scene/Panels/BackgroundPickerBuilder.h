#pragma once

#include "engine/core/Template.h"

namespace Vantori::Scene {

// The background picker, "Background Selection Panel": the chosen picture large behind ("Background
// Preview"), and a sheet with a scrolling grid of rounded thumbnails ("Background None" first, drawn
// as a "none" tile, then "Background <picture name>") and the continue button. The sheet lies along
// the bottom upright and along the side turned. Copied over the whole screen.
class BackgroundPickerBuilder {
 public:
  static Engine::Template Build();
};

}  // namespace Vantori::Scene
