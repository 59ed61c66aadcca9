#pragma once

namespace Engine {

// Insets from the four edges of a rectangle, in canvas units (a layout group's padding).
struct RectOffset {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;

  constexpr float Horizontal() const { return left + right; }
  constexpr float Vertical() const { return top + bottom; }

  friend constexpr bool operator==(const RectOffset&, const RectOffset&) = default;
};

}  // namespace Engine
