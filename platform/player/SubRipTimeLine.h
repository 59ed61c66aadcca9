#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Platform {

// The time line of a SubRip cue, "00:01:02,500 --> 00:01:04,000". Pure functions, any thread.
class SubRipTimeLine {
 public:
  struct Interval {
    std::int64_t start = 0;  // microseconds
    std::int64_t end = 0;
  };

  // Hours of one to five digits, minutes and seconds of one or two digits below 60, then optionally ','
  // or '.' and a fraction of one to three digits. Blanks may surround the arrow and lead the line; after
  // the end time and a blank, anything (position hints) is ignored. Nothing when the line is not of that
  // form or ends before it starts.
  static std::optional<Interval> Parse(std::string_view line);
  // Whether the line is meant as a time line, valid or not: only time lines hold the arrow.
  static bool IsTimeLine(std::string_view line);

 private:
  static std::optional<std::int64_t> ParseTime(std::string_view& text);
};

}  // namespace Platform
