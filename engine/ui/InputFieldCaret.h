#pragma once

#include <optional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/ui/Graphic.h"

namespace Engine {

// The selection highlight and the caret of an input field, painted just behind the field's text in
// the text's rectangle. The field makes it and tells it what to show; it never catches the pointer.
// Main thread only.
class InputFieldCaret : public Graphic {
 public:
  // Rectangles in the text's own coordinates; no caret while it blinks off or a selection shows.
  void Show(std::vector<Rect> selection, Color selectionColor, std::optional<Rect> caret, Color caretColor);
  const std::vector<Rect>& Selection() const { return selection_; }
  const std::optional<Rect>& Caret() const { return caret_; }

  void Paint(PaintContext& context) override;

 protected:
  void OnCreate() override;

 private:
  std::vector<Rect> selection_;
  Color selectionColor_;
  std::optional<Rect> caret_;
  Color caretColor_;
};

}  // namespace Engine
