/*
 * Keeps the rectangles and colors last handed to Show and fills them on each Paint, so what is
 * drawn stays the same until the next Show.
 */
#include "engine/ui/InputFieldCaret.h"

#include "engine/ui/PaintContext.h"

namespace Engine {

void InputFieldCaret::OnCreate() {
  SetRaycastTarget(false);
}

void InputFieldCaret::Show(std::vector<Rect> selection, Color selectionColor, std::optional<Rect> caret,
                           Color caretColor) {
  selection_ = std::move(selection);
  selectionColor_ = selectionColor;
  caret_ = caret;
  caretColor_ = caretColor;
}

void InputFieldCaret::Paint(PaintContext& context) {
  // The highlight goes first, so a caret on the same spot is painted over it.
  for (const Rect& area : selection_) context.FillRect(area, selectionColor_);
  if (caret_) context.FillRect(*caret_, caretColor_);
}

}  // namespace Engine
