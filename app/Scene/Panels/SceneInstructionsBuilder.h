#pragma once

#include "engine/core/Template.h"

namespace Vantori::Scene {

// The hints for setting up the scene, "Scene Instructions Panel": a rounded card under the top bar
// with numbered steps, one set for filming without a background picture and one with. Copied over the
// whole main screen.
class SceneInstructionsBuilder {
 public:
  static Engine::Template Build();
};

}  // namespace Vantori::Scene
