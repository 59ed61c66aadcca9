#pragma once

#include "engine/core/Color.h"

namespace Engine {

// The tints a control lays over its target graphic in each of its states, and how long a change of
// tint takes (unscaled seconds). Each tint is multiplied by colorMultiplier.
struct ColorBlock {
  Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;

  friend bool operator==(const ColorBlock&, const ColorBlock&) = default;
};

}  // namespace Engine
