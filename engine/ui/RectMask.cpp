/*
 * Tests a screen point against the masks on an object and its ancestors, failing at the first
 * enabled one whose rectangle does not contain it.
 */
#include "engine/ui/RectMask.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

bool RectMask::PassesMasks(const SceneObject& object, Vector2 screenPoint) {
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    for (RectMask* mask : o->GetComponents<RectMask>()) {
      const RectTransform* rect = mask->GetRectTransform();
      if (mask->IsActiveAndEnabled() && rect && !rect->ContainsScreenPoint(screenPoint)) return false;
    }
  }
  return true;
}

}  // namespace Engine
