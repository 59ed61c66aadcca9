#pragma once

#include <cstdint>

namespace Platform {

// Which output frames of a take a picture fills, so the video runs at its own frame rate whatever the
// engine's: frame k covers the time from k / rate after the start and is filled by the first picture
// taken after that time. An engine that ticks faster has pictures that fill nothing (skipped); one that
// ticks slower has pictures that fill several frames (repeated). No frame is given out that a stop at
// the picture's time would not keep.
class FramePacer {
 public:
  struct Frames {
    std::int64_t first = 0;
    std::int64_t count = 0;
  };

  explicit FramePacer(int frameRate) : rate_(frameRate) {}

  // The frames a picture taken `seconds` after the start fills: those begun before then that no
  // earlier picture filled.
  Frames Take(double seconds);
  // The frames not filled yet of a take that ends `seconds` after its start.
  Frames Finish(double seconds);
  // The frames a take of `seconds` has in all.
  std::int64_t FrameCount(double seconds) const;

 private:
  Frames Until(std::int64_t end);

  int rate_;
  std::int64_t next_ = 0;
};

}  // namespace Platform
