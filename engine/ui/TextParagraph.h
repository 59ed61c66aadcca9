#pragma once

#include <pango/pangocairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"

namespace Engine {

// A label's text as a Pango layout: the markup parsed into runs, their sizes, weights and fixed
// advances set as Pango attributes, wrapped at a width when the settings wrap. Private to the text
// layout and the icon sprites (it includes Pango). Canvas units map 1:1 to Pango's device units.
// Main thread only.
class TextParagraph {
 public:
  struct Line {
    PangoLayoutLine* line;
    float height;
    float ascent;  // from the line's top to its baseline
  };

  // A negative wrapWidth never wraps.
  TextParagraph(std::string_view text, const TextSettings& settings, float wrapWidth);
  ~TextParagraph();
  TextParagraph(const TextParagraph&) = delete;
  TextParagraph& operator=(const TextParagraph&) = delete;

  PangoLayout* Layout() const { return layout_; }
  // The text as shown (markup removed, invalid UTF-8 replaced), which the layout holds.
  const std::string& PlainText() const { return text_; }
  const RichText& Rich() const { return rich_; }
  const RichTextStyle& StyleAt(std::size_t byte) const;
  std::vector<Line> Lines() const;
  // The natural line height of the settings' font, for an empty text.
  static float EmptyLineHeight(const TextSettings& settings);

  // Distance from the first line's top to the top of line `index`, and the height of `count` lines.
  static float LineOffset(const std::vector<Line>& lines, std::size_t index, float spacing);
  static float StackHeight(const std::vector<Line>& lines, std::size_t count, float spacing);

  static float ToUnits(std::int64_t pango) { return static_cast<float>(pango) / PANGO_SCALE; }
  static int ToPango(float units);
  static float ClampSize(float size);

 private:
  RichText rich_;
  std::string text_;
  std::vector<std::size_t> runStarts_;  // byte offset of each run in text_
  PangoLayout* layout_ = nullptr;
};

}  // namespace Engine
