/*
 * Implements the tree node's own operations: its active flag, sibling position, lookups and the
 * attaching of components. Each change is made on the node first; the scene is then asked to
 * refresh hooks, renew the component order or notify the parent. Moves between parents are left
 * entirely to the scene.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace Engine {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
  Attach(std::make_unique<Transform>(), Transform::ExecutionOrder, true);
}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // The flag is stored, but an object being destroyed runs no more enable or disable hooks.
  if (destroying_) return;
  // Without a parent, attached_ decides, so a root still being built stays inactive.
  scene_->UpdateActiveInHierarchy(*this, parent_ ? parent_->activeInHierarchy_ : attached_);
  scene_->Refresh(*this);
  // A child that comes or goes changes its parent's set of children, as a layout group sees it.
  if (parent_) scene_->NotifyHierarchyChanged(*this, parent_, parent_);
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
  for (const auto& child : children_) {
    if (child->IsAlive() && child->name_ == name) return child.get();
  }
  return nullptr;
}

void SceneObject::SetParent(SceneObject* parent, int siblingIndex) {
  scene_->Reparent(*this, parent, siblingIndex);
}

int SceneObject::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == this) return static_cast<int>(i);
  }
  return 0;
}

void SceneObject::SetSiblingIndex(int index) {
  // A root still being built is not in roots_, so there is nothing to reorder.
  if (!attached_ && !parent_) return;
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  const int from = SiblingIndex();
  const int last = static_cast<int>(list.size()) - 1;
  // The target is the position after removal: moving A to 1 in A, B, C gives B, A, C.
  const int to = index < 0 || index > last ? last : index;
  if (from == to) return;
  auto self = std::move(list[static_cast<std::size_t>(from)]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + to, std::move(self));
  scene_->MarkOrderDirty();
  scene_->NotifyHierarchyChanged(*this, parent_, parent_);
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
  for (const SceneObject* o = this; o; o = o->parent_) {
    if (o == &ancestor) return true;
  }
  return false;
}

void SceneObject::Attach(std::unique_ptr<Component> component, int order, bool isTransform) {
  Component& c = *component;
  c.owner_ = this;
  c.order_ = order;
  if (isTransform) {
    transform_ = static_cast<Transform*>(component.get());
    if (components_.empty()) {
      components_.push_back(std::move(component));
    } else {
      // A new kind of transform takes the place of the old one, which is gone from then on.
      std::swap(components_.front(), component);
      scene_->Bury(std::move(component));
    }
  } else {
    components_.push_back(std::move(component));
  }
  scene_->MarkOrderDirty();
  // On an inactive object the hooks wait for a later Refresh.
  if (activeInHierarchy_) scene_->RefreshComponent(c);
}

}  // namespace Engine
