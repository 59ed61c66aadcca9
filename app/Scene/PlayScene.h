#pragma once

#include <string>

namespace Engine {
class Scene;
}

namespace Platform {
class MediaPlayer;
}

namespace Vantori::Scene {

// A video file played full screen, without the app: the player, its picture fitted into the screen
// by a video display, and its subtitles, when the asset folder has a file named after the video and
// the current language (as the tutorial's are found), in a label near the bottom. For looking at
// recordings and the tutorial, and for screenshots of them. Main thread only.
class PlayScene {
 public:
  // `stepped`: a run on the fixed clock (headless), which plays frame-exact and silent.
  PlayScene(Engine::Scene& scene, const std::string& file, bool stepped);

  // Whether the file opened; when not, the player has logged why.
  bool Opened() const { return opened_; }
  Platform::MediaPlayer& Player() const { return *player_; }

 private:
  Platform::MediaPlayer* player_ = nullptr;
  bool opened_ = false;
};

}  // namespace Vantori::Scene
