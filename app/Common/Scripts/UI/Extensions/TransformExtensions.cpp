/*
 * Empties a transform in two passes, first collecting references to the children's objects, then
 * destroying those that still exist.
 */
#include "app/Common/Scripts/UI/Extensions/TransformExtensions.h"

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace Common::Scripts::UI::TransformExtensions {

void RemoveAllChildrenImmediate(Engine::Transform& transform) {
  // References instead of raw pointers, because one to a destroyed object reads as null in the
  // second pass.
  std::vector<Engine::Ref<Engine::SceneObject>> children;
  for (int i = 0; i < transform.ChildCount(); ++i) children.emplace_back(transform.GetChild(i).Owner());
  // A child's destruction hooks may already have destroyed a sibling.
  for (const Engine::Ref<Engine::SceneObject>& child : children) {
    if (Engine::SceneObject* object = child.Get()) Engine::DestroyImmediate(*object);
  }
}

}  // namespace Common::Scripts::UI::TransformExtensions
