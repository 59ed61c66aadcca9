/*
 * Keeps a label's text and style and brings its laid-out geometry up to date on demand. Setters
 * compare, store and mark the label dirty; OnRebuild later builds layout_ for the current
 * rectangle and copies the result into info_. Geometry queries, edits and Paint call EnsureLayout
 * first, so they don't work on an outdated layout. Edits go into info_, which hit tests and
 * painting read, while caret and selection queries ask layout_ and so ignore edits.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CairoPaintContext.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

float Cross(Vector2 a, Vector2 b) {
  return a.x * b.y - a.y * b.x;
}

// Inside a convex quad whatever its winding; a quad squashed flat holds nothing.
bool QuadContains(const std::array<Vector2, 4>& quad, Vector2 point) {
  float area = 0.0f;
  bool anyNegative = false;
  bool anyPositive = false;
  for (std::size_t i = 0; i < 4; ++i) {
    const Vector2 a = quad[i];
    const Vector2 b = quad[(i + 1) % 4];
    area += Cross(a, b);
    // The sign tells on which side of the edge the point lies. For the unit square, (0.5, 0.5)
    // gives the same sign at all four edges, while (2, 0.5) gives -2 at the left edge and 1 at the
    // right, so it is outside. A point on an edge gives 0 and counts as inside.
    const float side = Cross(b - a, point - a);
    anyNegative = anyNegative || side < 0.0f;
    anyPositive = anyPositive || side > 0.0f;
  }
  return std::abs(area) > 1e-9f && !(anyNegative && anyPositive);
}

}  // namespace

Event<Text*>& Text::TextChanged() {
  // One event shared by all labels, created at the first call; the pointer it carries tells
  // listeners which label changed.
  static Event<Text*> changed;
  return changed;
}

void Text::OnCreate() {
  if (!GetRectTransform()) Owner().AddComponent<RectTransform>();
}

void Text::SettingsChanged() {
  SetAllDirty();
}

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  SettingsChanged();
}

void Text::SetFont(std::string family) {
  if (family == settings_.font) return;
  settings_.font = std::move(family);
  SettingsChanged();
}

void Text::SetFontSize(float size) {
  if (size == settings_.fontSize) return;
  settings_.fontSize = size;
  SettingsChanged();
}

void Text::SetBold(bool bold) {
  if (bold == settings_.bold) return;
  settings_.bold = bold;
  SettingsChanged();
}

void Text::SetItalic(bool italic) {
  if (italic == settings_.italic) return;
  settings_.italic = italic;
  SettingsChanged();
}

void Text::SetAlignment(TextAnchor alignment) {
  if (alignment == settings_.alignment) return;
  settings_.alignment = alignment;
  // Alignment decides where Build places the lines, not how large Measure finds them, so this
  // marks less than the other setters do.
  SetVerticesDirty();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
  if (mode == settings_.horizontalOverflow) return;
  settings_.horizontalOverflow = mode;
  SettingsChanged();
}

void Text::SetVerticalOverflow(VerticalWrapMode mode) {
  if (mode == settings_.verticalOverflow) return;
  settings_.verticalOverflow = mode;
  SettingsChanged();
}

void Text::SetLineSpacing(float spacing) {
  if (spacing == settings_.lineSpacing) return;
  settings_.lineSpacing = spacing;
  SettingsChanged();
}

void Text::SetSupportRichText(bool richText) {
  if (richText == settings_.richText) return;
  settings_.richText = richText;
  SettingsChanged();
}

Rect Text::CurrentRect() const {
  const RectTransform* rect = GetRectTransform();
  return rect ? rect->GetRect() : Rect();
}

TextSettings Text::CurrentSettings() const {
  TextSettings settings = settings_;
  // The colour is kept by the base class, so it is fetched whenever settings are handed to the
  // layout.
  settings.color = GetColor();
  return settings;
}

void Text::OnRebuild() {
  builtRect_ = CurrentRect();
  layout_.Build(text_, CurrentSettings(), builtRect_);
  info_ = layout_.Info();
  built_ = true;
  // Raised last, when info_, builtRect_ and built_ already describe the new layout that listeners
  // will read.
  TextChanged().Raise(this);
}

void Text::OnRectTransformDimensionsChange() {
  if (!built_ || CurrentRect() != builtRect_) SetVerticesDirty();
}

void Text::EnsureLayout() {
  if (!built_ || CurrentRect() != builtRect_) SetVerticesDirty();
  // Called even when the rectangle is unchanged, because a setter may have left the label dirty.
  Rebuild();
}

const TextInfo& Text::GetTextInfo() {
  EnsureLayout();
  return info_;
}

void Text::ApplyGeometry(const TextInfo& info) {
  EnsureLayout();
  // Compared after EnsureLayout, so a copy taken before a text change is measured against the new
  // characters.
  if (info.characters.size() != info_.characters.size()) {
    Log::Warning("Text " + Owner().Name() + ": geometry of " + std::to_string(info.characters.size()) +
                 " characters given for " + std::to_string(info_.characters.size()) + "; ignored");
    return;
  }
  for (std::size_t i = 0; i < info.characters.size(); ++i) {
    TextCharacter& mine = info_.characters[i];
    const TextCharacter& given = info.characters[i];
    // Line, word and link indices are not taken over, so the ranges that RangeAt walks stay as
    // laid out.
    mine.corners = given.corners;
    mine.topColor = given.topColor;
    mine.bottomColor = given.bottomColor;
    mine.drawOnTop = given.drawOnTop;
  }
}

void Text::SetCharacterGeometry(int index, const TextCharacter& character) {
  EnsureLayout();
  if (index < 0 || index >= static_cast<int>(info_.characters.size())) return;
  TextCharacter& mine = info_.characters[static_cast<std::size_t>(index)];
  mine.corners = character.corners;
  mine.topColor = character.topColor;
  mine.bottomColor = character.bottomColor;
  mine.drawOnTop = character.drawOnTop;
}

void Text::ResetGeometry() {
  EnsureLayout();
  info_ = layout_.Info();
}

bool Text::ScreenToLocal(Vector2 screenPoint, Vector2& local) const {
  const RectTransform* rect = GetRectTransform();
  if (!rect) return false;
  local = rect->ScreenToLocal(screenPoint);
  // A transform without a usable inverse gives coordinates that are not finite; the hit tests then
  // report a miss.
  return std::isfinite(local.x) && std::isfinite(local.y);
}

int Text::CharacterAt(Vector2 screenPoint) {
  EnsureLayout();
  Vector2 local;
  if (!ScreenToLocal(screenPoint, local)) return -1;
  // Front to back: characters drawn on top first, then later ones before earlier ones.
  for (const bool onTop : {true, false}) {
    for (std::size_t i = info_.characters.size(); i-- > 0;) {
      const TextCharacter& c = info_.characters[i];
      if (c.drawOnTop == onTop && QuadContains(c.corners, local)) return static_cast<int>(i);
    }
  }
  return -1;
}

template <class Range>
int Text::RangeAt(const std::vector<Range>& ranges, Vector2 local) const {
  for (std::size_t r = 0; r < ranges.size(); ++r) {
    // A range without visible characters starts at -1, which must not be used as an index.
    if (ranges[r].firstCharacter < 0) continue;
    // One box per line, so that a link wrapped over two lines is not hit in the empty space beside
    // its ends. On one line, characters at x 0 to 10 and 14 to 20 share the box 0 to 20, and a
    // point at 12 hits the gap.
    std::map<int, Rect> lines;
    for (int i = ranges[r].firstCharacter; i <= ranges[r].lastCharacter; ++i) {
      const TextCharacter& c = info_.characters[static_cast<std::size_t>(i)];
      float xMin = c.corners[0].x, xMax = c.corners[0].x, yMin = c.corners[0].y, yMax = c.corners[0].y;
      // Edited corners may be turned or mirrored, so the bounds come from all four rather than
      // from two opposite ones.
      for (const Vector2& p : c.corners) {
        xMin = std::min(xMin, p.x);
        xMax = std::max(xMax, p.x);
        yMin = std::min(yMin, p.y);
        yMax = std::max(yMax, p.y);
      }
      auto [found, added] = lines.emplace(c.lineIndex, Rect(xMin, yMin, xMax - xMin, yMax - yMin));
      if (!added) {
        Rect& box = found->second;
        xMin = std::min(xMin, box.XMin());
        yMin = std::min(yMin, box.YMin());
        xMax = std::max(xMax, box.XMax());
        yMax = std::max(yMax, box.YMax());
        box = Rect(xMin, yMin, xMax - xMin, yMax - yMin);
      }
    }
    for (const auto& [line, box] : lines) {
      if (local.x >= box.XMin() && local.x <= box.XMax() && local.y >= box.YMin() && local.y <= box.YMax())
        return static_cast<int>(r);
    }
  }
  return -1;
}

int Text::WordAt(Vector2 screenPoint) {
  EnsureLayout();
  Vector2 local;
  return ScreenToLocal(screenPoint, local) ? RangeAt(info_.words, local) : -1;
}

int Text::LinkAt(Vector2 screenPoint) {
  EnsureLayout();
  Vector2 local;
  return ScreenToLocal(screenPoint, local) ? RangeAt(info_.links, local) : -1;
}

Rect Text::CaretRect(int position) {
  EnsureLayout();
  return layout_.CaretRect(position);
}

int Text::CaretPositionAt(Vector2 screenPoint) {
  EnsureLayout();
  Vector2 local;
  // Here 0 is a real caret position, the start of the text, and not a sign of a miss as -1 is in
  // the hit tests.
  return ScreenToLocal(screenPoint, local) ? layout_.PositionAt(local) : 0;
}

std::vector<Rect> Text::SelectionRects(int first, int last) {
  EnsureLayout();
  return layout_.SelectionRects(first, last);
}

void Text::CalculateLayoutInputHorizontal() {
  // The negative width sets no limit, so lines break only where the text itself breaks them.
  preferredWidth_ = TextLayout::Measure(text_, CurrentSettings(), -1.0f).x;
}

void Text::CalculateLayoutInputVertical() {
  // Height depends on where lines wrap, so the rectangle must already have its final width when
  // this runs.
  preferredHeight_ = TextLayout::Measure(text_, CurrentSettings(), CurrentRect().width).y;
}

void Text::Paint(PaintContext& context) {
  auto* cairo = dynamic_cast<CairoPaintContext*>(&context);
  // The layout can draw with cairo only; any other context leaves the label unpainted.
  if (!cairo) return;
  EnsureLayout();
  // The label's colour went into the characters when they were built; tint and context opacity are
  // multiplied in while painting.
  Color multiplier = Tint();
  multiplier.a *= cairo->Alpha();
  layout_.Paint(cairo->Cairo(), info_, multiplier);
}

}  // namespace Engine
