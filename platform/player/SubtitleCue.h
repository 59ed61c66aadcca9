#pragma once

#include <cstdint>
#include <string>

namespace Platform {

// One subtitle of a SubRip file: shown from `start` (inclusive) to `end` (exclusive), both in
// microseconds from the start of the video. The text is kept raw, markup included, its lines joined by "\n".
struct SubtitleCue {
  std::int64_t start = 0;
  std::int64_t end = 0;
  std::string text;

  bool operator==(const SubtitleCue&) const = default;
};

}  // namespace Platform
