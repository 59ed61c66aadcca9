#pragma once

namespace Engine {
class SceneObject;
}

namespace Platform {
class MediaPlayer;
}

namespace Vantori::Common {
class PostRecordingPanel;
}

namespace Vantori::Scene {

// The review screen, "Post Recording Panel": the take full screen (the video, or the photo) with a back
// button and a trash button that discard it.
class ReviewPanelBuilder {
 public:
  static Common::PostRecordingPanel& Build(Engine::SceneObject& canvas);
  // The player the takes are opened in; set before the panel is first active.
  static void UsePlayer(Common::PostRecordingPanel& panel, Platform::MediaPlayer& player);
};

}  // namespace Vantori::Scene
