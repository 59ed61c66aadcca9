#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/TextInfo.h"
#include "engine/ui/TextLayout.h"

namespace Engine {

// A text label drawn in its RectTransform's rectangle, with rich-text markup when enabled (see
// RichText). The layout is rebuilt only after the text, a setting, the colour or the rectangle changed,
// before the next paint or geometry query; each rebuild raises TextChanged. Between rebuilds code may
// move, scale and recolour characters (GetTextInfo, ApplyGeometry); a rebuild throws that away.
// Main thread only.
class Text : public Graphic, public ILayoutElement {
 public:
  const std::string& GetText() const { return text_; }
  void SetText(std::string text);

  const std::string& Font() const { return settings_.font; }
  void SetFont(std::string family);
  float FontSize() const { return settings_.fontSize; }
  void SetFontSize(float size);
  bool Bold() const { return settings_.bold; }
  void SetBold(bool bold);
  bool Italic() const { return settings_.italic; }
  void SetItalic(bool italic);
  TextAnchor Alignment() const { return settings_.alignment; }
  void SetAlignment(TextAnchor alignment);
  HorizontalWrapMode HorizontalOverflow() const { return settings_.horizontalOverflow; }
  void SetHorizontalOverflow(HorizontalWrapMode mode);
  VerticalWrapMode VerticalOverflow() const { return settings_.verticalOverflow; }
  void SetVerticalOverflow(VerticalWrapMode mode);
  float LineSpacing() const { return settings_.lineSpacing; }
  void SetLineSpacing(float spacing);
  bool SupportRichText() const { return settings_.richText; }
  void SetSupportRichText(bool richText);

  // The laid-out geometry, brought up to date first; with any changes applied since.
  const TextInfo& GetTextInfo();
  // Takes the characters' corners, colours and drawOnTop flags from `info`, a changed copy of
  // GetTextInfo(). A copy of other text (another character count) is refused with a warning.
  void ApplyGeometry(const TextInfo& info);
  // Changes one character the same way; an index out of range is ignored.
  void SetCharacterGeometry(int index, const TextCharacter& character);
  // Back to the geometry as laid out.
  void ResetGeometry();

  // Hit tests with a screen point (pixels, y up), on the geometry as currently changed: the index of
  // the visible character, word or link there, or -1. Words and links count the gaps between their
  // characters on a line.
  int CharacterAt(Vector2 screenPoint);
  int WordAt(Vector2 screenPoint);
  int LinkAt(Vector2 screenPoint);

  // For editing: the caret before code point `position` (a zero-width rectangle in the label's own
  // coordinates), the code point boundary nearest to a screen point, and the rectangles covering the
  // code points [first, last).
  Rect CaretRect(int position);
  int CaretPositionAt(Vector2 screenPoint);
  std::vector<Rect> SelectionRects(int first, int last);

  // Raised after a label's layout was rebuilt: its text, markup, style or rectangle changed.
  static Event<Text*>& TextChanged();

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  float PreferredWidth() const override { return preferredWidth_; }
  float PreferredHeight() const override { return preferredHeight_; }

  void Paint(PaintContext& context) override;

 protected:
  void OnCreate() override;
  void OnRebuild() override;
  // A rectangle back at the size the layout was built for needs no rebuild.
  void OnRectTransformDimensionsChange() override;

 private:
  void SettingsChanged();
  // Rebuilds when something changed, including the rectangle moving around its pivot.
  void EnsureLayout();
  Rect CurrentRect() const;
  TextSettings CurrentSettings() const;
  bool ScreenToLocal(Vector2 screenPoint, Vector2& local) const;
  // The index of the range whose characters' bounds on some line hold `local`, or -1.
  template <class Range>
  int RangeAt(const std::vector<Range>& ranges, Vector2 local) const;

  std::string text_;
  TextSettings settings_;
  TextLayout layout_;
  TextInfo info_;
  Rect builtRect_;
  bool built_ = false;
  float preferredWidth_ = 0.0f;
  float preferredHeight_ = 0.0f;
};

}  // namespace Engine
