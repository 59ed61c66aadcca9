#pragma once

namespace Engine {
class RectTransform;
class SceneObject;
}  // namespace Engine

namespace Vantori::Common::UI {
class CameraSettingsPanel;
}

namespace Vantori::Scene {

// The settings sheet, "Camera Settings Panel": a rounded card that drops in under the top bar with the
// countdown, duration and exposure buttons, the ISO and exposure sliders, the flash-signal and sound
// toggles and the version at its foot; the countdown and duration open their pages of options.
class CameraSettingsBuilder {
 public:
  // Built inside `area`; `controls` is set to the card, the part a press outside of closes it.
  static Common::UI::CameraSettingsPanel& Build(Engine::SceneObject& area, Engine::RectTransform*& controls);
};

}  // namespace Vantori::Scene
