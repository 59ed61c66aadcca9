#pragma once

namespace Platform {

// A stretch of playback time, in seconds, over which the due subtitle text stays the same: from
// `start` (inclusive) to `end` (exclusive); open ends are infinite.
struct SubtitleSpan {
  double start = 0.0;
  double end = 0.0;

  bool Contains(double seconds) const { return seconds >= start && seconds < end; }
};

}  // namespace Platform
