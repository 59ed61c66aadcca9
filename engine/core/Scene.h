#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/DelayedCalls.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"

namespace Engine {

// The one scene of the app: owns its root objects and runs the frame. One Tick is:
// main-thread completions → first-frame hooks of newly enabled components → update → routines waiting
// for a frame, a time or a condition → delayed calls → tweens → late update → paint → end-of-frame
// routines → deferred destroys. Main thread only; the newest living scene is Current().
class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  static Scene* Current();
  // The newest living scene that is the app's own: what the app puts on the screen (a dialog, a
  // question) goes there, also while a scene of the system's (its settings page) is in front of it.
  static Scene* CurrentOfApp();
  // A scene of the system's: Current() while it lives, but never CurrentOfApp().
  void SetSystem(bool system) { system_ = system; }
  bool IsSystem() const { return system_; }

  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  SceneObject& Spawn(const Template& recipe, SceneObject* parent = nullptr);

  const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }
  // Searches the whole scene depth first in child order.
  template <class T>
  T* Find(Inactive inactive = Inactive::Exclude) const;
  template <class T>
  std::vector<T*> FindAll(Inactive inactive = Inactive::Exclude) const;
  SceneObject* FindObject(std::string_view name, Inactive inactive = Inactive::Exclude) const;

  // Destroys at the end of the frame.
  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  // Destroys now: hooks run and handles read as null at once; the memory is released when no hook of
  // the scene is running any more.
  void DestroyImmediate(SceneObject& object);
  void DestroyImmediate(Component& component);

  void Tick();

  // While a hold lives, destroyed objects keep their memory (their handles already read null), so code
  // that walks raw pointers outside a frame, such as a layout or paint pass, never touches freed memory.
  class ReleaseHold {
   public:
    explicit ReleaseHold(Scene& scene) : scene_(scene) { ++scene_.hookDepth_; }
    ~ReleaseHold() {
      --scene_.hookDepth_;
      scene_.ReleaseBuried();
    }
    ReleaseHold(const ReleaseHold&) = delete;
    ReleaseHold& operator=(const ReleaseHold&) = delete;

   private:
    Scene& scene_;
  };
  [[nodiscard]] ReleaseHold HoldReleases() { return ReleaseHold(*this); }

  // Engine systems that run in fixed places of the frame.
  Event<>& TweenPhase() { return tweenPhase_; }
  Event<>& PaintPhase() { return paintPhase_; }

  // A per-scene engine system (the interface layout pass, the tweens, …), made on first use with the
  // scene as its argument and destroyed after the scene's objects.
  template <class T>
  T& Service();

  RoutineScheduler& Routines() { return routines_; }
  DelayedCalls& Calls() { return calls_; }

  void SendPause(bool paused);
  void SendFocus(bool focused);

 private:
  friend class SceneObject;
  friend class Component;

  enum class Phase { FirstFrame, Update, LateUpdate };

  // Brings the hooks of every component under `root` in line with its active and enabled state.
  void Refresh(SceneObject& root);
  void RefreshComponent(Component& component);
  void CallHook(Component& component, void (Component::*hook)());
  void Enable(Component& component);
  void Disable(Component& component);
  void UpdateActiveInHierarchy(SceneObject& object, bool parentActive);
  void RunPhase(Phase phase);
  void SendToLive(const std::function<void(Component&)>& hook);
  const std::vector<Component*>& Ordered();
  void MarkOrderDirty() { orderDirty_ = true; }
  void DestroyObjects(const std::vector<SceneObject*>& objects);
  std::unique_ptr<SceneObject> Detach(SceneObject& object);
  void Bury(std::unique_ptr<Object> object);
  void ReleaseBuried();
  void Reparent(SceneObject& object, SceneObject* parent, int siblingIndex);

  struct ServiceHolder {
    virtual ~ServiceHolder() = default;
  };
  template <class T>
  struct ServiceOf : ServiceHolder {
    explicit ServiceOf(Scene& scene) : value(scene) {}
    T value;
  };
  void NotifyHierarchyChanged(SceneObject& moved, SceneObject* oldParent, SceneObject* newParent);

  std::vector<std::pair<std::type_index, std::unique_ptr<ServiceHolder>>> services_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<std::unique_ptr<SceneObject>> building_;
  std::vector<std::unique_ptr<Object>> buried_;
  std::vector<Ref<Object>> pendingDestroy_;
  std::vector<Component*> ordered_;
  std::vector<Component*> phaseList_;
  bool orderDirty_ = true;
  int hookDepth_ = 0;
  int enableCount_ = 0;
  RoutineScheduler routines_;
  DelayedCalls calls_;
  Event<> tweenPhase_;
  Event<> paintPhase_;
  bool system_ = false;
  Event<bool>::Token pauseToken_ = 0;
  Event<bool>::Token focusToken_ = 0;
};

template <class T>
T& Scene::Service() {
  for (auto& [type, holder] : services_) {
    if (type == std::type_index(typeid(T))) return static_cast<ServiceOf<T>*>(holder.get())->value;
  }
  auto holder = std::make_unique<ServiceOf<T>>(*this);
  T& value = holder->value;
  services_.emplace_back(std::type_index(typeid(T)), std::move(holder));
  return value;
}

template <class T>
T* Scene::Find(Inactive inactive) const {
  for (const auto& root : roots_) {
    if (T* t = root->GetComponentInChildren<T>(inactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Scene::FindAll(Inactive inactive) const {
  std::vector<T*> found;
  for (const auto& root : roots_) {
    for (T* t : root->GetComponentsInChildren<T>(inactive)) found.push_back(t);
  }
  return found;
}

// Destroy through the object's own scene.
void Destroy(SceneObject& object);
void Destroy(Component& component);
void DestroyImmediate(SceneObject& object);
void DestroyImmediate(Component& component);
SceneObject& Spawn(const Template& recipe, SceneObject& parent);

}  // namespace Engine
