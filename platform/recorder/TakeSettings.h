#pragma once

#include <string>

namespace Platform {

// How one take is encoded, fixed at its start.
struct TakeSettings {
  int width = 0;  // the video's size, even
  int height = 0;
  int sourceWidth = 0;  // the pictures handed in, RGBA
  int sourceHeight = 0;
  int frameRate = 30;
  int videoBitRate = 5'000'000;
  // superfast keeps 1080p at 30 fps on two cores beside the effect; veryfast does not (RecorderBench).
  std::string videoEncoder = "libx264";
  std::string preset = "superfast";
  int encoderThreads = 0;  // 0: the encoder's own choice
  bool audio = true;
  int sampleRate = 48'000;
  int channels = 1;
  int audioBitRate = 64'000;
};

}  // namespace Platform
