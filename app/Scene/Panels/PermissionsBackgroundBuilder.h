#pragma once

namespace Engine {
class SceneObject;
}

namespace Vantori::Common::UI {
class PermissionsBackgroundPanel;
}

namespace Vantori::Scene {

// The calm backdrop that stays behind the consent dialog, the permission questions and the tutorial
// until the camera runs. It starts shown.
class PermissionsBackgroundBuilder {
 public:
  static Common::UI::PermissionsBackgroundPanel& Build(Engine::SceneObject& canvas);
};

}  // namespace Vantori::Scene
