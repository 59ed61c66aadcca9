#pragma once

#include "engine/core/Vector2.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

// Clips everything under its element, painting and pointer alike, to the element's rectangle; the
// painting to its rounded corners too, when it has a corner radius.
class RectMask : public UIBehaviour {
 public:
  float CornerRadius() const { return cornerRadius_; }
  void SetCornerRadius(float radius) { cornerRadius_ = radius; }

  // Whether a screen point lies inside every enabled mask on the object and above it.
  static bool PassesMasks(const SceneObject& object, Vector2 screenPoint);

 private:
  float cornerRadius_ = 0.0f;
};

}  // namespace Engine
