/*
 * Lays out rich text with Pango and paints it with cairo. Build turns glyph clusters into cells,
 * places them line by line with y up, and derives the character, word and link records in info_
 * from the cells that are not blank. Caret and selection queries read the cells, white space
 * included, and Paint maps a cell onto the corners given for its record. Cells hold their own
 * glyph positions and Glyphs keeps the fonts referenced, so the Pango paragraph can go when Build
 * ends. Before the first Build, queries return empty results and Paint draws nothing.
 */
#include "engine/ui/TextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/ui/RichText.h"
#include "engine/ui/TextParagraph.h"

namespace Engine {

namespace {

// Positions along a line are summed in 64 bits: a long line of wide cells exceeds Pango's int range.
float ToUnits(std::int64_t pango) {
  return TextParagraph::ToUnits(pango);
}

// A shape attribute makes Pango reserve a fixed extent in place of the text's own glyphs. Build
// must recognise such items, because it has to shape their text again to get something to draw.
bool IsShapeItem(const PangoItem* item) {
  for (GSList* a = item->analysis.extra_attrs; a; a = a->next) {
    if (static_cast<PangoAttribute*>(a->data)->klass->type == PANGO_ATTR_SHAPE) return true;
  }
  return false;
}

bool IsBlank(gunichar c) {
  // Control and format characters, such as a zero-width joiner, have nothing to show, so like
  // spaces they get no character record.
  const GUnicodeType type = g_unichar_type(c);
  return g_unichar_isspace(c) || type == G_UNICODE_CONTROL || type == G_UNICODE_FORMAT;
}

struct FontMetrics {
  float ascent = 0.0f;
  float descent = 0.0f;
  float underlineTop = 0.0f;  // above the baseline
  float underlineThickness = 0.0f;
  float strikeTop = 0.0f;
  float strikeThickness = 0.0f;
};

FontMetrics MetricsOf(PangoFont* font) {
  FontMetrics result;
  // A run can come without a font; zero metrics keep the later arithmetic valid.
  if (!font) return result;
  PangoFontMetrics* metrics = pango_font_get_metrics(font, nullptr);
  result.ascent = ToUnits(pango_font_metrics_get_ascent(metrics));
  result.descent = ToUnits(pango_font_metrics_get_descent(metrics));
  result.underlineTop = ToUnits(pango_font_metrics_get_underline_position(metrics));
  result.underlineThickness = ToUnits(pango_font_metrics_get_underline_thickness(metrics));
  result.strikeTop = ToUnits(pango_font_metrics_get_strikethrough_position(metrics));
  result.strikeThickness = ToUnits(pango_font_metrics_get_strikethrough_thickness(metrics));
  pango_font_metrics_unref(metrics);
  return result;
}

float AnchorX(TextAnchor anchor) {
  switch (anchor) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
      return 0.5f;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
      return 1.0f;
    default:
      return 0.0f;
  }
}

// The top of a block of `height` in `rect`.
float AnchorTop(TextAnchor anchor, const Rect& rect, float height) {
  // With y up, the top lies above the block's other edges. In a rectangle from y 0 to 100, a block
  // 20 high has its top at 100 for the upper anchors, 60 for the middle ones and 20 for the lower
  // ones.
  switch (anchor) {
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight:
      return rect.Center().y + height / 2.0f;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight:
      return rect.YMin() + height;
    default:
      return rect.YMax();
  }
}

Color Multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

// One glyph cluster as laid out, white space included (its underline is drawn too).
struct TextLayout::Glyphs {
  // The face is borrowed from the font's scaled font, so it stays valid as long as the PangoFont
  // is referenced. The options are a copy owned here. That is why the destructor releases these
  // two and leaves the face alone.
  struct Font {
    PangoFont* font = nullptr;  // referenced
    cairo_font_face_t* face = nullptr;
    cairo_matrix_t matrix{};
    cairo_font_options_t* options = nullptr;
  };
  // While a line is being built, x0 and x1 count from the line's start; once its width is known
  // they are shifted into the label's coordinates. Glyph positions are relative to the cell, so
  // moving a cell means changing just x0 and x1.
  struct Cell {
    int record = -1;  // its character in TextInfo, -1 for white space
    bool blank = false;
    int firstChar = 0;
    int charCount = 0;
    char32_t character = 0;
    int line = 0;
    float x0 = 0.0f;
    float x1 = 0.0f;
    float baseline = 0.0f;
    float lineTop = 0.0f;
    float lineBottom = 0.0f;
    FontMetrics metrics;
    int font = -1;
    std::vector<cairo_glyph_t> glyphs;  // from (x0, baseline), y down
    bool missing = false;               // the font has no glyph for it
    RichTextStyle style;
    Color color;
  };

  std::vector<Font> fonts;
  std::vector<Cell> cells;
  Rect emptyCaret;
  std::map<PangoFont*, FontMetrics> metrics;

  Glyphs() = default;
  // The destructor drops references, and a copy would drop them a second time.
  Glyphs(const Glyphs&) = delete;
  Glyphs& operator=(const Glyphs&) = delete;
  ~Glyphs() {
    for (Font& font : fonts) {
      cairo_font_options_destroy(font.options);
      g_object_unref(font.font);
    }
  }

  // Fonts are told apart by address, which cannot be reused while the reference is held. A result
  // of -1 means cairo cannot use the font; Paint then skips the glyphs but still draws underlines
  // and strikes.
  int FontIndex(PangoFont* font) {
    for (std::size_t i = 0; i < fonts.size(); ++i) {
      if (fonts[i].font == font) return static_cast<int>(i);
    }
    cairo_scaled_font_t* scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font));
    if (!scaled || cairo_scaled_font_status(scaled) != CAIRO_STATUS_SUCCESS) return -1;
    Font entry;
    entry.font = PANGO_FONT(g_object_ref(font));
    entry.face = cairo_scaled_font_get_font_face(scaled);
    cairo_scaled_font_get_font_matrix(scaled, &entry.matrix);
    entry.options = cairo_font_options_create();
    cairo_scaled_font_get_font_options(scaled, entry.options);
    fonts.push_back(entry);
    return static_cast<int>(fonts.size()) - 1;
  }

  // Runs often share a font, so its metrics are asked for once. A null font is a valid key and
  // maps to zero metrics.
  const FontMetrics& MetricsFor(PangoFont* font) {
    auto found = metrics.find(font);
    if (found == metrics.end()) found = metrics.emplace(font, MetricsOf(font)).first;
    return found->second;
  }
};

// Defaulted here because destroying or moving the pointer to Glyphs needs the complete type, which
// is defined above.
TextLayout::TextLayout() = default;
TextLayout::~TextLayout() = default;
TextLayout::TextLayout(TextLayout&&) noexcept = default;
TextLayout& TextLayout::operator=(TextLayout&&) noexcept = default;

Vector2 TextLayout::Measure(std::string_view text, const TextSettings& settings, float width) {
  if (text.empty()) return {};
  const TextParagraph paragraph(text, settings, width);
  // Text made of markup alone is not empty, yet leaves nothing to show.
  if (paragraph.PlainText().empty()) return {};
  PangoRectangle logical;
  pango_layout_get_extents(paragraph.Layout(), nullptr, &logical);
  // The height is stacked from the lines exactly as Build does it, so that line spacing counts in
  // the measured size too.
  const std::vector<TextParagraph::Line> lines = paragraph.Lines();
  return {ToUnits(logical.width),
          TextParagraph::StackHeight(lines, lines.size(), std::max(0.0f, settings.lineSpacing))};
}

void TextLayout::Build(std::string_view text, const TextSettings& settings, const Rect& rect) {
  glyphs_ = std::make_unique<Glyphs>();
  info_ = {};
  const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
  // A negative width means no wrapping, so a rectangle of negative width is raised to 0 to keep it
  // from turning wrapping off.
  const TextParagraph paragraph(text, settings, wrap ? std::max(0.0f, rect.width) : -1.0f);
  info_.text = paragraph.PlainText();
  // Links are entered before any character is known, so a style's link number serves directly as
  // an index here. A link that ends up with no visible character keeps -1.
  for (const std::string& id : paragraph.Rich().Links()) info_.links.push_back({id, -1, -1});
  if (info_.text.empty()) {
    // Without cells there is nothing to place a caret by, so its rectangle is stored now. With x
    // at -50, width 100 and a centred anchor, it stands at x 0.
    const float height = TextParagraph::EmptyLineHeight(settings);
    const float top = AnchorTop(settings.alignment, rect, height);
    glyphs_->emptyCaret = {rect.x + rect.width * AnchorX(settings.alignment), top - height, 0.0f, height};
    return;
  }

  PangoLayout* layout = paragraph.Layout();
  const char* layoutText = pango_layout_get_text(layout);
  const std::string& plain = paragraph.PlainText();

  // Code point index of every byte, and the word (by Unicode word boundaries) of every code point.
  std::vector<int> charOfByte(plain.size() + 1, 0);
  int charCount = 0;
  // In "aéb" the four bytes map to code points 0, 1, 1 and 2, and the extra entry past the end
  // holds the count, 3. Pango speaks in byte offsets, while the records count code points.
  for (const char* p = plain.data(); p < plain.data() + plain.size(); p = g_utf8_next_char(p)) {
    const auto byte = static_cast<std::size_t>(p - plain.data());
    const auto next = static_cast<std::size_t>(g_utf8_next_char(p) - plain.data());
    for (std::size_t b = byte; b < std::min(next, plain.size()); ++b) charOfByte[b] = charCount;
    ++charCount;
  }
  charOfByte[plain.size()] = charCount;
  int attributeCount = 0;
  const PangoLogAttr* attributes = pango_layout_get_log_attrs_readonly(layout, &attributeCount);
  std::vector<int> wordOf(static_cast<std::size_t>(charCount), -1);
  for (int i = 0, word = -1, inWord = 0; i < std::min(charCount, attributeCount); ++i) {
    // The end is tested before the start, since one position can end a word and begin the next. In
    // "Hi, you" code points 0 and 1 get word 0, the comma and the space get -1, and the rest get
    // word 1.
    if (attributes[i].is_word_end) inWord = 0;
    if (attributes[i].is_word_start) {
      inWord = 1;
      ++word;
    }
    wordOf[static_cast<std::size_t>(i)] = inWord ? word : -1;
  }

  const std::vector<TextParagraph::Line> lines = paragraph.Lines();
  const float spacing = std::max(0.0f, settings.lineSpacing);
  std::size_t shown = lines.size();
  if (settings.verticalOverflow == VerticalWrapMode::Truncate) {
    shown = std::min<std::size_t>(1, lines.size());
    while (shown < lines.size() &&
           TextParagraph::LineOffset(lines, shown, spacing) + lines[shown].height <= rect.height + 1e-3f)
      ++shown;
  }
  // Lines cut off above are left out of the height, so the block that is really shown gets
  // aligned.
  const float top = AnchorTop(settings.alignment, rect, TextParagraph::StackHeight(lines, shown, spacing));
  const float anchorX = AnchorX(settings.alignment);

  for (std::size_t l = 0; l < shown; ++l) {
    const float baseline = top - TextParagraph::LineOffset(lines, l, spacing) - lines[l].ascent;
    const std::size_t firstCell = glyphs_->cells.size();
    std::int64_t lineX = 0;
    for (GSList* r = lines[l].line->runs; r; r = r->next) {
      auto* run = static_cast<PangoGlyphItem*>(r->data);
      PangoGlyphString* glyphs = run->glyphs;
      PangoFont* font = run->item->analysis.font;
      const bool shaped = IsShapeItem(run->item);
      const int fontIndex = font ? glyphs_->FontIndex(font) : -1;
      const FontMetrics& metrics = glyphs_->MetricsFor(font);
      // Running sums of glyph widths: widths 5, 7 and 4 give 0, 5, 12 and 16. Entry g is the left
      // edge of glyph g within the run and the last entry is the run's width, so a cluster's edges
      // take two lookups.
      std::vector<std::int64_t> advance(static_cast<std::size_t>(glyphs->num_glyphs) + 1, 0);
      for (int g = 0; g < glyphs->num_glyphs; ++g)
        advance[static_cast<std::size_t>(g) + 1] =
            advance[static_cast<std::size_t>(g)] + glyphs->glyphs[g].geometry.width;
      // Cluster character offsets count from the start of the item, so the item's own code point
      // index is added to them.
      const int itemChar = charOfByte[static_cast<std::size_t>(run->item->offset)];

      PangoGlyphItemIter cluster;
      for (gboolean more = pango_glyph_item_iter_init_start(&cluster, run, layoutText); more;
           more = pango_glyph_item_iter_next_cluster(&cluster)) {
        // Glyphs run backwards through right-to-left clusters.
        const int low = std::min(cluster.start_glyph, cluster.end_glyph + 1);
        // Together they form the half-open glyph range. Left to right, start 2 and end 4 give 2 to
        // 4; right to left, start 4 and end 2 give 3 to 5, which are glyphs 4 and 3.
        const int high = std::max(cluster.end_glyph, cluster.start_glyph + 1);
        Glyphs::Cell cell;
        cell.firstChar = itemChar + cluster.start_char;
        cell.charCount = cluster.end_char - cluster.start_char;
        cell.character = g_utf8_get_char(layoutText + cluster.start_index);
        // One visible code point makes the whole cluster visible, so a letter joined with a format
        // character keeps its record.
        cell.blank = true;
        for (const char* p = layoutText + cluster.start_index; p < layoutText + cluster.end_index;
             p = g_utf8_next_char(p))
          cell.blank = cell.blank && IsBlank(g_utf8_get_char(p));
        cell.line = static_cast<int>(l);
        cell.x0 = ToUnits(lineX + advance[static_cast<std::size_t>(low)]);
        cell.x1 = ToUnits(lineX + advance[static_cast<std::size_t>(high)]);
        cell.baseline = baseline;
        cell.lineTop = baseline + lines[l].ascent;
        cell.lineBottom = cell.lineTop - lines[l].height;
        cell.metrics = metrics;
        cell.font = fontIndex;
        cell.style = paragraph.StyleAt(static_cast<std::size_t>(cluster.start_index));
        // A markup colour replaces the label's colour but not its opacity: markup alpha 0.5 under
        // label alpha 0.5 gives 0.25, so fading the label fades coloured parts as well.
        cell.color = cell.style.color ? Color(cell.style.color->r, cell.style.color->g, cell.style.color->b,
                                              cell.style.color->a * settings.color.a)
                                      : settings.color;
        if (shaped && font) {
          PangoGlyphString* own = pango_glyph_string_new();
          // Shaped from the cluster's text without the reserved extent, which brings back the real
          // glyphs.
          pango_shape(layoutText + cluster.start_index, cluster.end_index - cluster.start_index,
                      &run->item->analysis, own);
          int width = 0;
          for (int g = 0; g < own->num_glyphs; ++g) width += own->glyphs[g].geometry.width;
          // Centres the glyphs in the reserved space: 1000 units reserved and 600 needed leave 200
          // on the left. Wider glyphs get a negative start and stick out evenly on both sides.
          std::int64_t x =
              (advance[static_cast<std::size_t>(high)] - advance[static_cast<std::size_t>(low)] - width) / 2;
          for (int g = 0; g < own->num_glyphs; ++g) {
            const PangoGlyphInfo& info = own->glyphs[g];
            if (info.glyph & PANGO_GLYPH_UNKNOWN_FLAG) {
              cell.missing = true;
            } else if (info.glyph != PANGO_GLYPH_EMPTY) {
              cell.glyphs.push_back(
                  {info.glyph, ToUnits(x + info.geometry.x_offset), ToUnits(info.geometry.y_offset)});
            }
            x += info.geometry.width;
          }
          pango_glyph_string_free(own);
        } else {
          for (int g = low; g < high; ++g) {
            const PangoGlyphInfo& info = glyphs->glyphs[g];
            // Pango sets this flag on characters the font does not cover. The value is then no
            // glyph index and must not reach cairo, so the cell is marked for a box instead.
            if (info.glyph & PANGO_GLYPH_UNKNOWN_FLAG) {
              cell.missing = true;
            } else if (info.glyph != PANGO_GLYPH_EMPTY) {
              const std::int64_t x =
                  advance[static_cast<std::size_t>(g)] - advance[static_cast<std::size_t>(low)];
              cell.glyphs.push_back(
                  {info.glyph, ToUnits(x + info.geometry.x_offset), ToUnits(info.geometry.y_offset)});
            }
          }
        }
        // White space without a glyph is no loss, so it gets no box.
        cell.missing = cell.missing && !cell.blank;
        glyphs_->cells.push_back(std::move(cell));
      }
      lineX += advance.back();
    }
    // Trailing white space does not count when aligning a line.
    float lineWidth = 0.0f;
    for (std::size_t c = firstCell; c < glyphs_->cells.size(); ++c) {
      if (!glyphs_->cells[c].blank) lineWidth = std::max(lineWidth, glyphs_->cells[c].x1);
    }
    const float shift = rect.x + (rect.width - lineWidth) * anchorX;
    for (std::size_t c = firstCell; c < glyphs_->cells.size(); ++c) {
      glyphs_->cells[c].x0 += shift;
      glyphs_->cells[c].x1 += shift;
    }
  }
  info_.lineCount = static_cast<int>(shown);

  std::vector<std::size_t> visible;
  for (std::size_t c = 0; c < glyphs_->cells.size(); ++c) {
    if (!glyphs_->cells[c].blank) visible.push_back(c);
  }
  // Cells stand in visual order, in which right-to-left text runs backwards, while the records
  // must follow the text. Sorting indices leaves the cells as they are, and PositionAt relies on
  // their visual order.
  std::stable_sort(visible.begin(), visible.end(), [&](std::size_t a, std::size_t b) {
    return glyphs_->cells[a].firstChar < glyphs_->cells[b].firstChar;
  });
  std::map<int, int> wordIds;
  for (std::size_t r = 0; r < visible.size(); ++r) {
    Glyphs::Cell& cell = glyphs_->cells[visible[r]];
    const int record = static_cast<int>(r);
    // Ties the cell to its record; Paint finds the edited corners and colours through this number.
    cell.record = record;
    const float bottom = cell.baseline - cell.metrics.descent;
    const float top = cell.baseline + cell.metrics.ascent;
    TextCharacter character;
    character.index = cell.firstChar;
    character.sourceLength = cell.charCount;
    character.character = cell.character;
    character.corners = {Vector2(cell.x0, bottom), Vector2(cell.x0, top), Vector2(cell.x1, top),
                         Vector2(cell.x1, bottom)};
    character.topColor = character.bottomColor = cell.color;
    character.lineIndex = cell.line;
    character.linkIndex = cell.style.link;
    // A word is entered when its first visible character turns up, so words on truncated lines are
    // absent and the rest are numbered without gaps. Later characters move the word's end forward.
    if (const int word = wordOf[static_cast<std::size_t>(cell.firstChar)]; word >= 0) {
      auto [found, added] = wordIds.emplace(word, static_cast<int>(info_.words.size()));
      if (added) info_.words.push_back({record, record});
      info_.words[static_cast<std::size_t>(found->second)].lastCharacter = record;
      character.wordIndex = found->second;
    }
    if (character.linkIndex >= 0) {
      TextLink& link = info_.links[static_cast<std::size_t>(character.linkIndex)];
      // Set once, while the end follows the latest record; this needs the text order established
      // by the sort.
      if (link.firstCharacter < 0) link.firstCharacter = record;
      link.lastCharacter = record;
    }
    info_.characters.push_back(character);
  }
}

Rect TextLayout::CaretRect(int position) const {
  if (!glyphs_ || glyphs_->cells.empty()) return glyphs_ ? glyphs_->emptyCaret : Rect();
  auto at = [](const Glyphs::Cell& cell, float x) {
    return Rect(x, cell.lineBottom, 0.0f, cell.lineTop - cell.lineBottom);
  };
  const Glyphs::Cell* before = nullptr;
  for (const Glyphs::Cell& cell : glyphs_->cells) {
    const int end = cell.firstChar + cell.charCount;
    if (position >= cell.firstChar && position < end) {
      // Inside a ligature the caret steps through it evenly.
      const float share = static_cast<float>(position - cell.firstChar) / static_cast<float>(cell.charCount);
      // Three code points starting at 5 and spanning x 10 to 40 put the caret for position 6 at
      // 20.
      return at(cell, cell.x0 + (cell.x1 - cell.x0) * share);
    }
    // Remembers the cell that ends last at or before the position, for positions no cell covers,
    // such as the end of the text. The caret then stands at that cell's right edge, or at the left
    // edge of the first cell when nothing lies before it.
    if (end <= position && (!before || end > before->firstChar + before->charCount)) before = &cell;
  }
  return before ? at(*before, before->x1) : at(glyphs_->cells.front(), glyphs_->cells.front().x0);
}

int TextLayout::PositionAt(Vector2 local) const {
  if (!glyphs_ || glyphs_->cells.empty()) return 0;
  // The line at the point's height, or the nearest one.
  int line = glyphs_->cells.front().line;
  float nearest = 1e30f;
  for (const Glyphs::Cell& cell : glyphs_->cells) {
    const float distance = local.y > cell.lineTop      ? local.y - cell.lineTop
                           : local.y < cell.lineBottom ? cell.lineBottom - local.y
                                                       : 0.0f;
    // The strict comparison keeps the line met first when the point is equally far from two.
    if (distance < nearest) {
      nearest = distance;
      line = cell.line;
    }
  }
  int end = 0;
  for (const Glyphs::Cell& cell : glyphs_->cells) {
    if (cell.line != line) continue;
    // The middle of a cell decides: with cells at 0 to 10 and 10 to 20, x 4 gives 0, 6 gives 1 and
    // 18 gives the end, 2. A ligature counts as one cell, so the result does not fall inside it.
    if (local.x < (cell.x0 + cell.x1) / 2.0f) return cell.firstChar;
    end = std::max(end, cell.firstChar + cell.charCount);
  }
  return end;
}

std::vector<Rect> TextLayout::SelectionRects(int first, int last) const {
  std::map<int, Rect> lines;
  if (!glyphs_) return {};
  for (const Glyphs::Cell& cell : glyphs_->cells) {
    // Both ranges are half-open, so a cell that merely touches the selection is left out, while
    // one partly inside, such as a ligature, is covered whole.
    if (cell.firstChar + cell.charCount <= first || cell.firstChar >= last) continue;
    // Keyed by line number, which merges the cells of a line into one box and returns the boxes
    // from the top line down.
    auto [found, added] = lines.emplace(
        cell.line, Rect(cell.x0, cell.lineBottom, cell.x1 - cell.x0, cell.lineTop - cell.lineBottom));
    if (!added) {
      Rect& box = found->second;
      const float xMin = std::min(box.XMin(), cell.x0);
      const float xMax = std::max(box.XMax(), cell.x1);
      box = Rect(xMin, box.y, xMax - xMin, box.height);
    }
  }
  std::vector<Rect> rects;
  for (const auto& [line, box] : lines) rects.push_back(box);
  return rects;
}

void TextLayout::Paint(cairo_t* cairo, const TextInfo& geometry, Color multiplier) const {
  if (!glyphs_ || !cairo || cairo_status(cairo) != CAIRO_STATUS_SUCCESS) return;
  // Geometry with another character count belongs to other text, so the cells are then drawn as
  // laid out.
  const bool edited = geometry.characters.size() == info_.characters.size();
  auto paintCell = [&](const Glyphs::Cell& cell) {
    // Blank cells have no record, so their underlines and strikes stay where the layout put them.
    const TextCharacter* current =
        edited && cell.record >= 0 ? &geometry.characters[static_cast<std::size_t>(cell.record)] : nullptr;
    const float bottom = cell.baseline - cell.metrics.descent;
    const float top = cell.baseline + cell.metrics.ascent;
    cairo_save(cairo);
    if (current) {
      // The affine map that takes the laid-out quad onto the character's corners.
      const float width = cell.x1 - cell.x0;
      const float height = top - bottom;
      const Vector2 origin = current->corners[0];
      Vector2 ux(1.0f, 0.0f);
      Vector2 uy(0.0f, 1.0f);
      // A cell without width or height cannot be divided by; it keeps unit axes and just follows
      // its first corner.
      if (std::abs(width) > 1e-6f && std::abs(height) > 1e-6f) {
        // Three corners fix the map and the top-right one follows from them. A cell 10 wide whose
        // bottom edge was stretched to 20 gets ux (2, 0), so its glyph is drawn twice as wide. The
        // translation below puts (x0, bottom) exactly on the first corner.
        ux = (current->corners[3] - origin) / width;
        uy = (current->corners[1] - origin) / height;
      }
      cairo_matrix_t map;
      cairo_matrix_init(&map, ux.x, ux.y, uy.x, uy.y, origin.x - ux.x * cell.x0 - uy.x * bottom,
                        origin.y - ux.y * cell.x0 - uy.y * bottom);
      // A matrix that cannot be inverted puts the cairo context into an error state that lasts,
      // and nothing painted afterwards would appear. A character scaled down to nothing is
      // therefore skipped, after undoing the save.
      const double determinant = map.xx * map.yy - map.xy * map.yx;
      if (!std::isfinite(determinant) || std::abs(determinant) < 1e-12 || !std::isfinite(map.x0) ||
          !std::isfinite(map.y0)) {
        cairo_restore(cairo);
        return;
      }
      cairo_transform(cairo, &map);
    }
    const Color topColor = Multiply(current ? current->topColor : cell.color, multiplier);
    const Color bottomColor = Multiply(current ? current->bottomColor : cell.color, multiplier);
    if (topColor == bottomColor) {
      cairo_set_source_rgba(cairo, topColor.r, topColor.g, topColor.b, topColor.a);
    } else {
      // Laid-out coordinates serve here because the map is already applied, so the shading turns
      // and stretches with the character.
      cairo_pattern_t* shade = cairo_pattern_create_linear(0.0, top, 0.0, bottom);
      cairo_pattern_add_color_stop_rgba(shade, 0.0, topColor.r, topColor.g, topColor.b, topColor.a);
      cairo_pattern_add_color_stop_rgba(shade, 1.0, bottomColor.r, bottomColor.g, bottomColor.b,
                                        bottomColor.a);
      cairo_set_source(cairo, shade);
      // The context holds its own reference to the pattern, so this one can go at once.
      cairo_pattern_destroy(shade);
    }
    const FontMetrics& m = cell.metrics;
    // With y up, a rectangle starts at its lower edge, so the thickness is taken off the top: a
    // top at -2 and a thickness of 1 fill from -3 to -2 around the baseline.
    if (cell.style.underline)
      cairo_rectangle(cairo, cell.x0, cell.baseline + m.underlineTop - m.underlineThickness,
                      cell.x1 - cell.x0, m.underlineThickness);
    if (cell.style.strikethrough)
      cairo_rectangle(cairo, cell.x0, cell.baseline + m.strikeTop - m.strikeThickness, cell.x1 - cell.x0,
                      m.strikeThickness);
    cairo_fill(cairo);
    if (cell.missing) {
      // A box where the font has no glyph, so that nothing silently disappears.
      const double inset = (cell.x1 - cell.x0) * 0.15;
      cairo_set_line_width(cairo, std::max(1.0, m.ascent * 0.06));
      cairo_rectangle(cairo, cell.x0 + inset, cell.baseline, cell.x1 - cell.x0 - 2.0 * inset, m.ascent * 0.8);
      cairo_stroke(cairo);
    }
    if (!cell.glyphs.empty() && cell.font >= 0) {
      const Glyphs::Font& font = glyphs_->fonts[static_cast<std::size_t>(cell.font)];
      // Glyph positions count from the cell's left edge on the baseline, so the origin moves there
      // before the flip; the other way round, the y offset would be mirrored.
      cairo_translate(cairo, cell.x0, cell.baseline);
      cairo_scale(cairo, 1.0, -1.0);  // glyphs are designed y down
      cairo_set_font_face(cairo, font.face);
      cairo_set_font_matrix(cairo, &font.matrix);
      cairo_set_font_options(cairo, font.options);
      cairo_show_glyphs(cairo, cell.glyphs.data(), static_cast<int>(cell.glyphs.size()));
    }
    cairo_restore(cairo);
  };
  auto onTop = [&](const Glyphs::Cell& cell) {
    return edited && cell.record >= 0 && geometry.characters[static_cast<std::size_t>(cell.record)].drawOnTop;
  };
  // Two passes over the same cells put the raised characters above the others and keep the layout
  // order within both groups. When the geometry does not match, the first pass paints everything.
  for (const Glyphs::Cell& cell : glyphs_->cells) {
    if (!onTop(cell)) paintCell(cell);
  }
  for (const Glyphs::Cell& cell : glyphs_->cells) {
    if (onTop(cell)) paintCell(cell);
  }
}

}  // namespace Engine
