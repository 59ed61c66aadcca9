/*
 * Gives the component's transform as a RectTransform, or null when it is of another kind.
 */
#include "engine/ui/UIBehaviour.h"

#include "engine/ui/RectTransform.h"

namespace Engine {

RectTransform* UIBehaviour::GetRectTransform() const {
  return dynamic_cast<RectTransform*>(&GetTransform());
}

}  // namespace Engine
