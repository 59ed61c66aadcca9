/*
 * Reads the two times of a cue's time line by consuming the line from the front. Each helper
 * removes what it accepted from the view it is given, so the order of the calls in Parse and
 * ParseTime is the grammar itself. A failed step may leave the view partly consumed, and both
 * functions then give up without trying another reading.
 */
#include "platform/player/SubRipTimeLine.h"

namespace Platform {

namespace {

constexpr std::string_view kArrow = "-->";

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

void SkipBlanks(std::string_view& text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
}

bool Take(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

// Reads a run of decimal digits of the allowed length; the bound on the length also bounds the value.
bool TakeNumber(std::string_view& text, std::size_t minDigits, std::size_t maxDigits, std::int64_t& value,
                std::size_t& digits) {
  value = 0;
  digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
    // One digit too many fails the whole number instead of leaving the digit behind, so a fraction
    // of "1234" is refused and not read as 123.
    if (digits == maxDigits) return false;
    value = value * 10 + (text[digits] - '0');
    ++digits;
  }
  if (digits < minDigits) return false;
  text.remove_prefix(digits);
  return true;
}

}  // namespace

bool SubRipTimeLine::IsTimeLine(std::string_view line) {
  return line.find(kArrow) != std::string_view::npos;
}

std::optional<SubRipTimeLine::Interval> SubRipTimeLine::Parse(std::string_view line) {
  SkipBlanks(line);
  const std::optional<std::int64_t> start = ParseTime(line);
  if (!start) return std::nullopt;
  SkipBlanks(line);
  if (!line.starts_with(kArrow)) return std::nullopt;
  line.remove_prefix(kArrow.size());
  SkipBlanks(line);
  const std::optional<std::int64_t> end = ParseTime(line);
  // The end time must be followed by a blank or nothing, so "00:00:02x" is refused. An end equal
  // to the start is accepted.
  if (!end || (!line.empty() && !IsBlank(line.front())) || *end < *start) return std::nullopt;
  return Interval{*start, *end};
}

std::optional<std::int64_t> SubRipTimeLine::ParseTime(std::string_view& text) {
  std::int64_t hours = 0, minutes = 0, seconds = 0, fraction = 0;
  std::size_t digits = 0;
  // Five digits cap the hours at 99999, about 3.6e14 microseconds, far inside 64 bits.
  if (!TakeNumber(text, 1, 5, hours, digits) || !Take(text, ':')) return std::nullopt;
  if (!TakeNumber(text, 1, 2, minutes, digits) || minutes >= 60 || !Take(text, ':')) return std::nullopt;
  if (!TakeNumber(text, 1, 2, seconds, digits) || seconds >= 60) return std::nullopt;
  std::int64_t fractionScale = 1'000'000;
  if (Take(text, ',') || Take(text, '.')) {
    if (!TakeNumber(text, 1, 3, fraction, digits)) return std::nullopt;
    // Scales by the number of digits written: ",5" leaves 100000 and gives 500000 microseconds,
    // while ",050" leaves 1000 and gives 50000.
    for (std::size_t i = 0; i < digits; ++i) fractionScale /= 10;
  }
  return ((hours * 60 + minutes) * 60 + seconds) * 1'000'000 + fraction * fractionScale;
}

}  // namespace Platform
