/*
 * Turns a label's text into a Pango layout and answers questions about its lines and styles. The
 * constructor repairs the UTF-8 first, parses it into runs, joins them into one string while
 * noting where each begins, and then puts differences from the base style on as attributes over
 * those byte ranges. StyleAt reads the same offsets to get from a byte back to its run. Layouts
 * and font metrics share one context, so both work with the same font options.
 */
#include "engine/ui/TextParagraph.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

constexpr float kMinFontSize = 1.0f;
constexpr float kMaxFontSize = 2048.0f;
// At Pango's scale of 1024 this limit becomes 1,024,000,000, under the 32-bit maximum of
// 2,147,483,647.
constexpr float kMaxExtent = 1.0e6f;  // keeps canvas units inside Pango's integer range
// A monospace cell wider than any screen is a mistake in the markup; kept small enough that a whole
// line of such cells still adds up inside Pango's integer range.
constexpr float kMaxCell = 2048.0f;

struct FontDescriptionRelease {
  void operator()(PangoFontDescription* description) const { pango_font_description_free(description); }
};
using FontDescriptionHandle = std::unique_ptr<PangoFontDescription, FontDescriptionRelease>;

// One context for all labels. Positions are unhinted so that a layout scales exactly with the canvas
// and equal advances stay equal at any pixel size.
PangoContext* SharedContext() {
  static PangoContext* context = [] {
    PangoFontMap* fontMap = pango_cairo_font_map_new();
    PangoContext* created = pango_font_map_create_context(fontMap);
    // The context holds its own reference to the font map, so the local one can go.
    g_object_unref(fontMap);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(created, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(created, FALSE);
    return created;
  }();
  return context;
}

FontDescriptionHandle Describe(const std::string& family, const RichTextStyle& style) {
  FontDescriptionHandle description(pango_font_description_new());
  pango_font_description_set_family(description.get(),
                                    family.empty() ? TextSettings::DefaultFont : family.c_str());
  pango_font_description_set_absolute_size(description.get(),
                                           TextParagraph::ToPango(TextParagraph::ClampSize(style.size)));
  pango_font_description_set_weight(description.get(), style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(description.get(), style.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  return description;
}

RichTextStyle BaseStyle(const TextSettings& settings) {
  RichTextStyle base;
  base.size = TextParagraph::ClampSize(settings.fontSize);
  base.bold = settings.bold;
  base.italic = settings.italic;
  return base;
}

std::string MakeValidUtf8(std::string_view text) {
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string result(valid);
  g_free(valid);
  return result;
}

// The range is in bytes, with `end` excluded. The list takes ownership of the attribute, so
// callers do not free it.
void AddAttribute(PangoAttrList* list, PangoAttribute* attribute, std::size_t start, std::size_t end) {
  attribute->start_index = static_cast<guint>(start);
  attribute->end_index = static_cast<guint>(end);
  pango_attr_list_insert(list, attribute);
}

}  // namespace

// Infinity and NaN become 0 before the clamp, since rounding them to an integer has no defined
// result; 1.5 units give 1536.
int TextParagraph::ToPango(float units) {
  if (!std::isfinite(units)) return 0;
  return static_cast<int>(std::lround(std::clamp(units, -kMaxExtent, kMaxExtent) * PANGO_SCALE));
}

// NaN fails the comparison and so comes out as the minimum; 0.5 gives 1 and 5000 gives 2048.
float TextParagraph::ClampSize(float size) {
  return size >= kMinFontSize ? std::min(size, kMaxFontSize) : kMinFontSize;
}

TextParagraph::TextParagraph(std::string_view text, const TextSettings& settings, float wrapWidth) {
  const RichTextStyle base = BaseStyle(settings);
  const std::string valid = MakeValidUtf8(text);
  rich_ = settings.richText ? RichText::Parse(valid, base) : RichText::Plain(valid, base);
  for (const RichTextRun& run : rich_.Runs()) {
    runStarts_.push_back(text_.size());
    text_ += run.text;
  }

  PangoContext* context = SharedContext();
  layout_ = pango_layout_new(context);
  pango_layout_set_font_description(layout_, Describe(settings.font, base).get());
  pango_layout_set_text(layout_, text_.data(), static_cast<int>(text_.size()));

  PangoAttrList* attributes = pango_attr_list_new();
  for (std::size_t i = 0; i < rich_.Runs().size(); ++i) {
    const RichTextStyle& style = rich_.Runs()[i].style;
    const std::size_t start = runStarts_[i];
    // Runs "ab" and "cde" get the ranges [0, 2) and [2, 5); Pango counts attribute positions in
    // bytes too.
    const std::size_t end = start + rich_.Runs()[i].text.size();
    // Both sides are clamped, so a run of 5000 in a base of 3000 compares as 2048 to 2048 and
    // needs no attribute.
    if (ClampSize(style.size) != base.size)
      AddAttribute(attributes, pango_attr_size_new_absolute(ToPango(ClampSize(style.size))), start, end);
    if (style.bold != base.bold)
      AddAttribute(attributes, pango_attr_weight_new(PANGO_WEIGHT_BOLD), start, end);
    if (style.italic != base.italic)
      AddAttribute(attributes, pango_attr_style_new(PANGO_STYLE_ITALIC), start, end);
    if (style.monospace > 0.0f) {
      // Pango gives every character under a shape attribute exactly the shape's width; the text
      // layout shapes those glyphs on their own and centres them in their cells.
      PangoFontMetrics* metrics =
          pango_context_get_metrics(context, Describe(settings.font, style).get(), nullptr);
      const int ascent = pango_font_metrics_get_ascent(metrics);
      // Cell coordinates start at the baseline with y pointing down, so the box reaches from the
      // ascent above it to the descent below, as tall as the run's own font.
      const PangoRectangle cell{0, -ascent, ToPango(std::min(style.monospace, kMaxCell)),
                                ascent + pango_font_metrics_get_descent(metrics)};
      pango_font_metrics_unref(metrics);
      AddAttribute(attributes, pango_attr_shape_new(&cell, &cell), start, end);
    }
  }
  pango_layout_set_attributes(layout_, attributes);
  pango_attr_list_unref(attributes);
  // A layout without a width is unbounded, so text then breaks only at its own line breaks. When
  // wrapping, a word too wide for a line is split between characters.
  if (wrapWidth >= 0.0f && settings.horizontalOverflow == HorizontalWrapMode::Wrap) {
    pango_layout_set_width(layout_, ToPango(wrapWidth));
    pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
  }
}

TextParagraph::~TextParagraph() {
  g_object_unref(layout_);
}

// Picks the run before the first one that starts after `byte`: with starts 0 and 2, byte 1 gives
// run 0 and byte 2 gives run 1. Bytes past the end get the last run's style. There must be at
// least one run.
const RichTextStyle& TextParagraph::StyleAt(std::size_t byte) const {
  const auto next = std::upper_bound(runStarts_.begin(), runStarts_.end(), byte);
  const auto run = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, next - runStarts_.begin() - 1));
  return rich_.Runs()[run].style;
}

// The line pointers belong to the layout, so they must not outlive this paragraph. A logical
// rectangle is measured from the baseline, which makes its top negative and the ascent its
// negation.
std::vector<TextParagraph::Line> TextParagraph::Lines() const {
  std::vector<Line> lines;
  for (GSList* item = pango_layout_get_lines_readonly(layout_); item; item = item->next) {
    auto* line = static_cast<PangoLayoutLine*>(item->data);
    PangoRectangle logical;
    pango_layout_line_get_extents(line, nullptr, &logical);
    lines.push_back({line, ToUnits(logical.height), ToUnits(-logical.y)});
  }
  return lines;
}

float TextParagraph::EmptyLineHeight(const TextSettings& settings) {
  PangoFontMetrics* metrics =
      pango_context_get_metrics(SharedContext(), Describe(settings.font, BaseStyle(settings)).get(), nullptr);
  const float height = ToUnits(pango_font_metrics_get_height(metrics));
  pango_font_metrics_unref(metrics);
  return height;
}

float TextParagraph::LineOffset(const std::vector<Line>& lines, std::size_t index, float spacing) {
  float offset = 0.0f;
  for (std::size_t i = 0; i < index; ++i) offset += lines[i].height * spacing;
  return offset;
}

// Spacing stretches the steps between lines but not the last line itself: heights 40, 40 and 50 at
// spacing 1.5 give 60 + 60 + 50 = 170.
float TextParagraph::StackHeight(const std::vector<Line>& lines, std::size_t count, float spacing) {
  return count == 0 ? 0.0f : LineOffset(lines, count - 1, spacing) + lines[count - 1].height;
}

}  // namespace Engine
