#pragma once

#include <string>
#include <string_view>

#include "engine/core/Vector2.h"

namespace Engine {

// An axis-aligned rectangle from its minimum corner (x, y) and its size.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}

  constexpr float XMin() const { return x; }
  constexpr float XMax() const { return x + width; }
  constexpr float YMin() const { return y; }
  constexpr float YMax() const { return y + height; }
  constexpr Vector2 Center() const { return {x + width / 2.0f, y + height / 2.0f}; }
  // The minimum edges belong to the rectangle, the maximum edges to its neighbours.
  constexpr bool Contains(Vector2 point) const {
    return point.x >= XMin() && point.x < XMax() && point.y >= YMin() && point.y < YMax();
  }

  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// "(x:…, y:…, width:…, height:…)", each value written with formatSpec ("F2" when empty).
std::string ToString(const Rect& value, std::string_view formatSpec);

}  // namespace Engine
