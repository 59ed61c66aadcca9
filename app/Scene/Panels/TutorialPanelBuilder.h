#pragma once

namespace Engine {
class SceneObject;
}

namespace Platform {
class MediaPlayer;
}

namespace Vantori::Common::UI {
class TutorialPanel;
}

namespace Vantori::Scene {

// The tutorial: its video from the asset folder, opened paused in `player`, full screen over black
// with its subtitles, and a back control (the arrow, or the phone's back button) that leaves it.
class TutorialPanelBuilder {
 public:
  static constexpr const char* VideoFile = "Video/Tutorial.mp4";

  static Common::UI::TutorialPanel& Build(Engine::SceneObject& canvas, Platform::MediaPlayer& player);
};

}  // namespace Vantori::Scene
