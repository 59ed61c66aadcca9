#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextInfo.h"

typedef struct _cairo cairo_t;

namespace Engine {

// Lines longer than the rectangle wrap at word boundaries, or run past its sides.
enum class HorizontalWrapMode { Wrap, Overflow };
// Lines below the rectangle are dropped (the first line always stays), or run past its bottom.
enum class VerticalWrapMode { Truncate, Overflow };

struct TextSettings {
  static constexpr const char* DefaultFont = "DejaVu Sans";
  // Icons are written as their ligature names, "photo_camera".
  static constexpr const char* IconFont = "Material Icons";

  std::string font = DefaultFont;
  float fontSize = 36.0f;  // canvas units
  Color color = Color::White;
  bool bold = false;
  bool italic = false;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1.0f;  // times the natural distance between lines
  bool richText = true;
};

// A label's text laid out by Pango in a rectangle of its own coordinates (y up), kept as one glyph
// cluster per character so that each can be painted moved, scaled or recoloured. Font sizes outside
// [1, 2048] canvas units are clamped; invalid UTF-8 shows as U+FFFD. Main thread only.
class TextLayout {
 public:
  TextLayout();
  ~TextLayout();
  TextLayout(TextLayout&&) noexcept;
  TextLayout& operator=(TextLayout&&) noexcept;

  void Build(std::string_view text, const TextSettings& settings, const Rect& rect);
  // The geometry as laid out.
  const TextInfo& Info() const { return info_; }

  // Where a caret before code point `position` of the shown text stands: a zero-width rectangle as
  // tall as its line. Without text, where the first character would go.
  Rect CaretRect(int position) const;
  // The code point boundary nearest to a point, for putting the caret there.
  int PositionAt(Vector2 local) const;
  // Rectangles covering code points [first, last), one per line.
  std::vector<Rect> SelectionRects(int first, int last) const;

  // The size the whole text needs: on unbounded lines when `width` is negative or the settings do
  // not wrap, otherwise wrapped at `width`.
  static Vector2 Measure(std::string_view text, const TextSettings& settings, float width);

  // Paints with `cairo` mapping the rectangle's coordinates to the target. `geometry` is Info() as
  // the caller may have changed it (same characters); `multiplier` multiplies every colour.
  void Paint(cairo_t* cairo, const TextInfo& geometry, Color multiplier) const;

 private:
  struct Glyphs;
  std::unique_ptr<Glyphs> glyphs_;
  TextInfo info_;
};

}  // namespace Engine
