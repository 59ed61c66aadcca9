#pragma once

namespace Engine {
class SceneObject;
}

namespace Vantori::Common {
class DeviceCameraManager;
}

namespace Vantori::Common::UI {
class CameraDebugPanel;
class DebugPanel;
}

namespace Vantori::Scene {

// The developer's "Debug Panel": a dark sheet over a scrim with its title and a "Close Button", and the
// fields the effects create, a row each, in a scroll view ("Fields"). Built active under `parent`; it
// hides itself in its first frame.
class DebugPanelBuilder {
 public:
  static Common::UI::DebugPanel& Build(Engine::SceneObject& parent);
  // The "CameraDebugPanel": a card at the top with the camera manager's desired and current values
  // ("Desired Values", "Current Values"), which it fills every frame, and a "Close Button".
  static Common::UI::CameraDebugPanel& BuildCameraPanel(Engine::SceneObject& canvas,
                                                        Common::DeviceCameraManager& camera);
  // The "FPSCounterPanel": the frame rate on a small badge at the top in the middle, letting presses pass.
  static void BuildFpsPanel(Engine::SceneObject& canvas);
};

}  // namespace Vantori::Scene
