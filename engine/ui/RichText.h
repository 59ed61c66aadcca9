#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace Engine {

// How a stretch of a label's text is drawn. Sizes are canvas units.
struct RichTextStyle {
  std::optional<Color> color;  // none: the label's own colour
  float size = 0.0f;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;
  float monospace = 0.0f;  // above 0: every character advances exactly this far
  int link = -1;           // index into RichText::Links(), -1 outside links

  friend bool operator==(const RichTextStyle&, const RichTextStyle&) = default;
};

struct RichTextRun {
  std::string text;
  RichTextStyle style;
};

// A label's markup split into runs of equally styled text. Tags: <color=#RGB|#RGBA|#RRGGBB|#RRGGBBAA|
// name>, <size=N> (canvas units) or <size=N%> (of the enclosing size), <b>, <i>, <u>, <s>,
// <mspace=N> (0 turns it off), <link=id>; a value may be quoted with " or '. Tag names ignore case. A
// closing tag ends the innermost open tag of its kind. A tag that is unknown, malformed or closes
// nothing stays in the text as written. Neighbouring runs never share a style. Any thread.
class RichText {
 public:
  static RichText Parse(std::string_view markup, const RichTextStyle& base);
  // The whole text as one run, markup and all.
  static RichText Plain(std::string_view text, const RichTextStyle& base);

  const std::vector<RichTextRun>& Runs() const { return runs_; }
  // The identifiers of the links, in the order they open.
  const std::vector<std::string>& Links() const { return links_; }
  // The text as shown, without markup.
  std::string PlainText() const;

  // A colour value as the colour tag takes it.
  static std::optional<Color> ParseColor(std::string_view value);

 private:
  void Append(std::string_view text, const RichTextStyle& style);

  std::vector<RichTextRun> runs_;
  std::vector<std::string> links_;
};

}  // namespace Engine
