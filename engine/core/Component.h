#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Engine {

class SceneObject;
class Scene;
class Transform;
enum class Inactive;

// Base of every behaviour in the scene. Hooks, all on the main thread:
// - OnCreate once, when the component's scene object is first active in the hierarchy (at once when
//   added to an active object);
// - OnEnable / OnDisable whenever the component becomes (or stops being) enabled on an object that is
//   active in the hierarchy; OnDisable also before destruction;
// - OnFirstFrame once, at the start of the frame after it was first enabled, before its first update;
// - OnUpdate and OnLateUpdate every frame while enabled;
// - OnDestroy when destroyed, if OnCreate ran;
// - OnPause / OnFocus when the application is paused or loses focus;
// - OnTransformChildrenChanged / OnTransformParentChanged when the hierarchy around the object changes
//   (on objects that are active in the hierarchy).
// Within each phase components run by their class's ExecutionOrder (lower first), then in scene order.
// A class sets its order by declaring `static constexpr int ExecutionOrder = ...;`.
class Component : public Object {
 public:
  static constexpr int ExecutionOrder = 0;

  Component() = default;
  ~Component() override = default;

  SceneObject& Owner() const { return *owner_; }
  Transform& GetTransform() const;
  Scene& GetScene() const;
  const std::string& Name() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and not destroyed.
  bool IsActiveAndEnabled() const;
  int Order() const { return order_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(Inactive inactive) const;
  template <class T>
  T* GetComponentInParent() const;

  // Starts a routine owned by this component; it runs at once up to its first wait. Refused with a
  // warning when the component is not active and enabled.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle routine);
  void StopAllRoutines();

  // Calls the operation registered under `name` after `delaySeconds` of scaled time.
  void Invoke(std::string_view name, float delaySeconds);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;
  // Runs a registered operation now; an unknown name logs an error.
  void CallInvocable(std::string_view name);

 protected:
  // Makes an operation callable by name through Invoke.
  void RegisterInvocable(std::string name, std::function<void()> operation);

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnFirstFrame() {}
  virtual void OnUpdate() {}
  virtual void OnLateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnPause(bool /*paused*/) {}
  virtual void OnFocus(bool /*focused*/) {}
  // The object's children were added, removed or reordered; the object moved to another parent.
  virtual void OnTransformChildrenChanged() {}
  virtual void OnTransformParentChanged() {}

 private:
  friend class SceneObject;
  friend class Scene;

  SceneObject* owner_ = nullptr;
  int order_ = 0;
  bool enabled_ = true;
  bool created_ = false;  // OnCreate ran
  bool live_ = false;     // OnEnable ran without a matching OnDisable
  bool started_ = false;  // OnFirstFrame ran
  bool destroying_ = false;
  std::unordered_map<std::string, std::function<void()>> invocables_;
};

}  // namespace Engine

#include "engine/core/SceneObject.h"

namespace Engine {

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

template <class T>
T* Component::GetComponentInChildren(Inactive inactive) const {
  return owner_->GetComponentInChildren<T>(inactive);
}

template <class T>
T* Component::GetComponentInParent() const {
  return owner_->GetComponentInParent<T>();
}

}  // namespace Engine
