/*
 * Turns subtitle text into cues with a small state machine that is fed one line at a time. Parse
 * cuts off lines and hands them to Feed, which opens a cue at a time line, adds text to the open
 * cue, or holds back a line of digits until the next line shows what it was. Finish must run after
 * the last line, because a held number and the open cue are still pending then. The mode decides
 * whether text is kept, dropped, or dropped with a warning.
 */
#include "platform/player/SubRipParser.h"

#include "engine/core/Log.h"
#include "platform/player/SubRipTimeLine.h"

namespace Platform {

namespace {

constexpr std::size_t kQuotedBytes = 60;

// Returns the next line without its ending and advances the text past it. A final line ending does
// not produce an extra empty line, since the text is then used up.
std::string_view TakeLine(std::string_view& text) {
  const std::size_t end = text.find_first_of("\r\n");
  if (end == std::string_view::npos) {
    const std::string_view line = text;
    text = {};
    return line;
  }
  const std::string_view line = text.substr(0, end);
  std::size_t next = end + 1;
  // CRLF is one line ending; taken as two, it would add a blank line after each line and shift the
  // line numbers in warnings.
  if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
  text.remove_prefix(next);
  return line;
}

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

bool IsNumber(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  const std::size_t last = line.find_last_not_of(" \t");
  if (first == std::string_view::npos) return false;
  for (std::size_t i = first; i <= last; ++i) {
    if (line[i] < '0' || line[i] > '9') return false;
  }
  return true;
}

// A line as a log line shows it: cut short on a character boundary and without control characters, so
// that a binary file can neither flood the log nor send escape sequences to a terminal.
std::string Quote(std::string_view line) {
  std::size_t cut = line.size();
  if (cut > kQuotedBytes) {
    // The byte at the cut is the first one left out. If it continues a character, the cut moves
    // back to that character's start: with a two-byte character at 59 and 60, the cut becomes 59.
    cut = kQuotedBytes;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
  }
  std::string quoted = "\"";
  for (const char c : line.substr(0, cut)) {
    const bool control = (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F;
    quoted += control ? '?' : c;
  }
  return quoted + (cut < line.size() ? "…\"" : "\"");
}

}  // namespace

std::vector<SubtitleCue> SubRipParser::Parse(std::string_view text, std::string_view fileName) {
  SubRipParser parser(fileName);
  std::size_t number = 0;
  while (!text.empty()) parser.Feed(Line{TakeLine(text), ++number});
  parser.Finish();
  return std::move(parser.cues_);
}

void SubRipParser::Feed(const Line& line) {
  if (IsBlank(line.text)) {
    // A blank line settles a held number, since no time line came directly after it. The mode
    // stays as it is, so text after the blank line still joins the same cue.
    if (heldNumber_) ResolveHeldNumber();
    blockStart_ = true;
    return;
  }
  if (SubRipTimeLine::IsTimeLine(line.text)) {
    // The held digits were this cue's number, so they are dropped instead of becoming text of the
    // previous cue.
    heldNumber_.reset();
    blockStart_ = false;
    if (const auto interval = SubRipTimeLine::Parse(line.text)) {
      // The previous cue is stored before its successor overwrites it.
      FinishCue();
      cue_ = SubtitleCue{interval->start, interval->end, {}};
      mode_ = Mode::InCue;
    } else {
      SkipCue(line.number, "the time line " + Quote(line.text) + " is not valid");
    }
    return;
  }
  if (heldNumber_) {
    // A cue number that opens a block is followed by its time line; what stands there instead is one
    // that has lost its arrow.
    if (heldNumberOpensBlock_) {
      heldNumber_.reset();
      SkipCue(line.number, "the time line " + Quote(line.text) + " is not valid");
      return;
    }
    // Digits in the middle of a text, such as a spoken "42", are text after all and go in ahead of
    // the current line.
    AddText(*heldNumber_);
    heldNumber_.reset();
  }
  if (IsNumber(line.text)) {
    heldNumber_ = line;
    // Remembers whether the number followed a blank line or began the file, because blockStart_ is
    // cleared before the next line arrives.
    heldNumberOpensBlock_ = blockStart_;
  } else {
    AddText(line);
  }
  blockStart_ = false;
}

void SubRipParser::Finish() {
  if (heldNumber_) ResolveHeldNumber();
  FinishCue();
}

void SubRipParser::ResolveHeldNumber() {
  const Line number = *heldNumber_;
  heldNumber_.reset();
  if (heldNumberOpensBlock_) {
    SkipCue(number.number, "cue " + Quote(number.text) + " has no time line");
  } else {
    AddText(number);
  }
}

void SubRipParser::SkipCue(std::size_t lineNumber, const std::string& why) {
  // Has to precede the mode change: FinishCue stores a cue only in InCue, so the good cue before
  // the broken one would be lost.
  FinishCue();
  Warn(lineNumber, why + ", that cue is skipped");
  mode_ = Mode::SkippingCue;
}

void SubRipParser::FinishCue() {
  if (mode_ == Mode::InCue && !cue_.text.empty()) cues_.push_back(std::move(cue_));
  // Resets the cue even when nothing was stored, so no text carries over into the next one.
  cue_ = {};
}

void SubRipParser::AddText(const Line& line) {
  switch (mode_) {
    case Mode::InCue:
      if (!cue_.text.empty()) cue_.text += '\n';
      cue_.text += line.text;
      break;
    case Mode::SkippingCue:
      break;
    case Mode::BeforeFirstCue:
      if (!warnedStrayText_) Warn(line.number, "text before the first cue is ignored");
      warnedStrayText_ = true;
      break;
  }
}

void SubRipParser::Warn(std::size_t lineNumber, const std::string& message) const {
  Engine::Log::Warning("[Subtitles] " + std::string(fileName_) + ":" + std::to_string(lineNumber) + ": " +
                       message);
}

}  // namespace Platform
