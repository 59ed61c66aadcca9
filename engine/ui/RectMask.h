#pragma once

#include "engine/core/Vector2.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

// Clips everything under its element, painting and pointer alike, to the element's rectangle.
class RectMask : public UIBehaviour {
 public:
  // Whether a screen point lies inside every enabled mask on the object and above it.
  static bool PassesMasks(const SceneObject& object, Vector2 screenPoint);
};

}  // namespace Engine
