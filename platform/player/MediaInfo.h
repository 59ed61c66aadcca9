#pragma once

#include <cstdint>

#include "platform/player/PlayerTypes.h"

namespace Platform {

// What an opened file tells of itself before it plays.
struct MediaInfo {
  int width = 0;  // of the stored picture, before any turn
  int height = 0;
  double frameRate = 30.0;      // frames per second, from the stream's average rate
  std::int64_t frameCount = 0;  // stated by the stream, else from its duration
  double durationSeconds = 0.0;
  VideoOrientation orientation = VideoOrientation::Landscape;
  bool hasAudio = false;  // and it is decoded: a sound stream with a decoder
  int sampleRate = 0;
  int channels = 0;  // as played: at most two
};

}  // namespace Platform
