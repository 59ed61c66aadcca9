#pragma once

#include "engine/core/Component.h"

namespace Engine {

class SceneObject;

// Alpha, interactivity and pointer blocking for an element and everything under it. Groups multiply
// their alpha and combine their flags up to the nearest group that ignores its parents.
class CanvasGroup : public Component {
 public:
  float Alpha() const { return alpha_; }
  void SetAlpha(float alpha);
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  bool BlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
  bool IgnoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool ignore) { ignoreParentGroups_ = ignore; }

  // The combined value of all enabled groups on the object and above it.
  static float AlphaAt(const SceneObject& object);
  static bool InteractableAt(const SceneObject& object);
  static bool BlocksRaycastsAt(const SceneObject& object);

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace Engine
