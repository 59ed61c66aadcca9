#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/player/SubtitleCue.h"

namespace Platform {

// Reads the cues of a SubRip text (UTF-8 without a byte-order mark) line by line, in file order.
// Lines end in LF, CRLF or CR. A time line (see SubRipTimeLine) opens a cue and the lines after it are
// its text, up to the next cue: a cue number (a line of digits) directly before a time line belongs to
// that next cue, so blank lines between cues may be missing or many, and numbers may skip; a text that
// goes on after a blank line keeps its lines. A cue whose time line is not valid, or whose number is
// followed by no time line at all, is skipped with one warning naming the file and the line; so is text
// before the first cue, once. Cues without text show nothing and are left out. Any thread.
class SubRipParser {
 public:
  static std::vector<SubtitleCue> Parse(std::string_view text, std::string_view fileName);

 private:
  struct Line {
    std::string_view text;
    std::size_t number = 0;
  };
  enum class Mode { BeforeFirstCue, InCue, SkippingCue };

  explicit SubRipParser(std::string_view fileName) : fileName_(fileName) {}

  void Feed(const Line& line);
  void Finish();
  void ResolveHeldNumber();
  void SkipCue(std::size_t lineNumber, const std::string& why);
  void FinishCue();
  void AddText(const Line& line);
  void Warn(std::size_t lineNumber, const std::string& message) const;

  std::string_view fileName_;
  std::vector<SubtitleCue> cues_;
  Mode mode_ = Mode::BeforeFirstCue;
  SubtitleCue cue_;
  // A line of digits: the next cue's number if a time line follows, text otherwise.
  std::optional<Line> heldNumber_;
  bool heldNumberOpensBlock_ = false;
  bool blockStart_ = true;
  bool warnedStrayText_ = false;
};

}  // namespace Platform
