#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

class Component;
class Scene;
class Transform;

// Whether a search includes objects that are inactive in the hierarchy.
enum class Inactive { Exclude, Include };

// A node of the scene: a name, its own active flag, its components (the first is always its
// Transform) and its children, which it owns. Created through Scene::CreateObject or Spawn.
class SceneObject : public Object {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Scene& GetScene() const { return *scene_; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  // Activating or deactivating runs the enable or disable hooks of every component whose state changes.
  void SetActive(bool active);

  Transform& GetTransform() const { return *transform_; }
  SceneObject* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  SceneObject& Child(int index) const { return *children_.at(static_cast<std::size_t>(index)); }
  // The direct child with this name, or null.
  SceneObject* FindChild(std::string_view name) const;
  // Moves the object under `parent` (null: a root of the scene) at `siblingIndex` (-1: last).
  void SetParent(SceneObject* parent, int siblingIndex = -1);
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  bool IsChildOf(const SceneObject& ancestor) const;

  // Adds a component; a Transform kind replaces the current transform. The component's OnCreate and
  // OnEnable run at once when the object is active in the hierarchy.
  template <class T, class... Args>
  T& AddComponent(Args&&... args);

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // Depth first in child order, starting with this object.
  template <class T>
  T* GetComponentInChildren(Inactive inactive) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(Inactive inactive) const;
  template <class T>
  T* GetComponentInParent() const;

  // Visits this object and its descendants depth first in child order; stops early when f returns false.
  template <class F>
  bool Visit(F&& f, Inactive inactive = Inactive::Include) const;

 private:
  friend class Scene;
  friend class Component;

  void Attach(std::unique_ptr<Component> component, int order, bool isTransform);

  Scene* scene_;
  std::string name_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool attached_ = false;  // part of the scene's hierarchy (not still being built by a spawn)
  bool destroying_ = false;
  SceneObject* parent_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<SceneObject>> children_;
};

}  // namespace Engine

#include "engine/core/Transform.h"

namespace Engine {

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& result = *component;
  Attach(std::move(component), T::ExecutionOrder, std::is_base_of_v<Transform, T>);
  return result;
}

template <class T>
T* SceneObject::GetComponent() const {
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> found;
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) found.push_back(t);
  }
  return found;
}

template <class F>
bool SceneObject::Visit(F&& f, Inactive inactive) const {
  if (inactive == Inactive::Exclude && !activeInHierarchy_) return true;
  if (!IsAlive()) return true;
  if (!f(*this)) return false;
  for (std::size_t i = 0; i < children_.size(); ++i) {
    if (!children_[i]->Visit(f, inactive)) return false;
  }
  return true;
}

template <class T>
T* SceneObject::GetComponentInChildren(Inactive inactive) const {
  T* found = nullptr;
  Visit(
      [&](const SceneObject& o) {
        found = o.GetComponent<T>();
        return found == nullptr;
      },
      inactive);
  return found;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(Inactive inactive) const {
  std::vector<T*> found;
  Visit(
      [&](const SceneObject& o) {
        for (T* t : o.GetComponents<T>()) found.push_back(t);
        return true;
      },
      inactive);
  return found;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const SceneObject* o = this; o; o = o->parent_) {
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

}  // namespace Engine
