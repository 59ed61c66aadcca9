#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace Platform {

// The scene's video player. Opening checks that the file is a video that can be decoded: a missing,
// empty, truncated or non-video file is refused. Main thread only.
class MediaPlayer : public Engine::Component {
 public:
  // An absolute path or a file:// address of a local file.
  bool OpenMedia(std::string_view pathOrUrl, bool autoPlay);
  const std::string& MediaPath() const { return path_; }
  bool IsPlaying() const { return playing_; }

 private:
  std::string path_;
  bool playing_ = false;
};

}  // namespace Platform
