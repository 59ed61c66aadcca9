#pragma once

namespace Engine {
class SceneObject;
}

namespace Vantori::Common::UI {
class MainPanel;
class TopBarPanel;
}  // namespace Vantori::Common::UI

namespace Vantori::Scene {

// The main screen's top bar, "Top Bar Panel": a translucent strip with the settings toggle ("Settings
// Toggle", the tune icon) at one end and the help button ("Help Button") at the other, and the settings
// sheet it opens. Both lie over the whole screen upright and left of the side rail turned.
class TopBarBuilder {
 public:
  static Common::UI::TopBarPanel& Build(Engine::SceneObject& mainPanel, Common::UI::MainPanel& main);
};

}  // namespace Vantori::Scene
