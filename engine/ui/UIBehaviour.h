#pragma once

#include "engine/core/Component.h"

namespace Engine {

class RectTransform;

// Base of the interface components: they live on objects with a RectTransform and hear when its
// rectangle changes size.
class UIBehaviour : public Component {
 public:
  RectTransform* GetRectTransform() const;

 protected:
  friend class CanvasUpdate;
  // The element's rectangle changed size since the last layout pass.
  virtual void OnRectTransformDimensionsChange() {}
};

}  // namespace Engine
