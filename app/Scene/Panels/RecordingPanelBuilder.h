#pragma once

namespace Engine {
class SceneObject;
}

namespace Vantori::Common {
class RecordingPanel;
}

namespace Vantori::Scene {

// The recording screen, "Recording Panel", over the live picture: the record button where the shutter
// was, the countdown numeral in the middle, the running time in a pill, the back button, and the
// effect's tuning bar (the "Pro" toggle with the threshold and smoothing sliders).
class RecordingPanelBuilder {
 public:
  static Common::RecordingPanel& Build(Engine::SceneObject& canvas);
};

}  // namespace Vantori::Scene
