#pragma once

#include <string_view>

#include "engine/core/Component.h"

namespace Engine {

// The place of a scene object in the hierarchy. The hierarchy itself lives in SceneObject; a
// Transform is how components reach it. Interface kinds of transform derive from this class.
class Transform : public Component {
 public:
  Transform* Parent() const;
  // Keeps the world placement of the object where a layout needs that; here only the hierarchy changes.
  void SetParent(Transform* parent);
  int ChildCount() const;
  Transform& GetChild(int index) const;
  // The descendant at a "/"-separated path of names, or null.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling();
  void SetAsLastSibling();
  bool IsChildOf(const Transform& ancestor) const;
};

}  // namespace Engine
