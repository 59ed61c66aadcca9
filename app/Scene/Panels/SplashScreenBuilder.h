#pragma once

namespace Engine {
class SceneObject;
}

namespace Vantori::Common::UI {
class SplashScreenPanel;
}

namespace Vantori::Scene {

// The splash screen: the app's name under its logo, over the whole screen. It starts shown.
class SplashScreenBuilder {
 public:
  static Common::UI::SplashScreenPanel& Build(Engine::SceneObject& canvas);
};

}  // namespace Vantori::Scene
