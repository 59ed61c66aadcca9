#pragma once

namespace Engine {

// One of nine points of a rectangle, row by row from the top: where content sits inside the space it
// is given (a text in its box, children in their layout group).
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

}  // namespace Engine
