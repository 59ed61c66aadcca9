#pragma once

namespace Engine {
class SceneObject;
class Text;
}  // namespace Engine

namespace Platform {
class MediaPlayer;
}

namespace Vantori::Scene {

// A video filling its parent without distortion, with its subtitles in a dark box near the bottom:
// the picture of the tutorial and of the command line's player. Returns the subtitle label.
class VideoViewBuilder {
 public:
  static Engine::Text& Build(Engine::SceneObject& parent, Platform::MediaPlayer& player);
};

}  // namespace Vantori::Scene
