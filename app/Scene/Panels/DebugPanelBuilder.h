#pragma once

namespace Engine {
class SceneObject;
}

namespace Vantori::Common::UI {
class DebugPanel;
}

namespace Vantori::Scene {

// The developer's "Debug Panel": a dark sheet over a scrim with its title and a "Close Button", and the
// fields the effects create, a row each, in a scroll view ("Fields"). Built active under `parent`; it
// hides itself in its first frame.
class DebugPanelBuilder {
 public:
  static Common::UI::DebugPanel& Build(Engine::SceneObject& parent);
};

}  // namespace Vantori::Scene
