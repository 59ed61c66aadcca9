#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

namespace Framework::Anim {

// A pose of an interface element. `offset` only matters in an out pose: it displaces the element from
// its in position. A plain value.
class UiKeyframe {
 public:
  UiKeyframe() = default;
  // The offset stays zero.
  UiKeyframe(Engine::Vector3 position, Engine::Vector3 rotation, Engine::Vector3 scale,
             Engine::Color graphicColor, float canvasGroupAlpha);

  // Component-wise; the result's offset is always zero, offsets are not combined.
  friend UiKeyframe operator+(const UiKeyframe& a, const UiKeyframe& b);
  friend UiKeyframe operator-(const UiKeyframe& a, const UiKeyframe& b);

  Engine::Vector3 position;                 // anchored position in the parent rectangle
  Engine::Vector3 offset;                   // added to the in position to give the out position
  Engine::Vector3 rotation;                 // local Euler angles in degrees
  Engine::Vector3 scale{1.0f, 1.0f, 1.0f};  // local scale
  Engine::Color graphicColor{1.0f, 1.0f, 1.0f, 1.0f};
  float canvasGroupAlpha = 1.0f;
};

}  // namespace Framework::Anim
