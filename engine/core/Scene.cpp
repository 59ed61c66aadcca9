/*
 * Keeps component hooks in step with the object tree, runs the frame and takes objects apart. A
 * change to the tree or to an active flag first updates the inherited flags, then Refresh calls
 * the disable, create and enable hooks that follow from them. Hooks may change anything, so the
 * walks use lists of raw pointers and test each component again before calling it. That works
 * because destroyed objects are buried, not freed, while hookDepth_ is above zero. The cached
 * component order is rebuilt on demand after MarkOrderDirty.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Guarded.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {

// Every scene alive, oldest first; the newest is the current one, whatever order scenes end in.
std::vector<Scene*>& LiveScenes() {
  static std::vector<Scene*> scenes;
  return scenes;
}

// Components of a subtree in scene order, then stably by execution order.
std::vector<Component*> CollectOrdered(const SceneObject& root) {
  // Builds a fresh list instead of using Ordered(), as the subtree may still be outside the roots
  // and hooks may change the cached order during the walk.
  std::vector<Component*> list;
  root.Visit([&](const SceneObject& o) {
    for (const auto& c : o.Components()) list.push_back(c.get());
    return true;
  });
  std::stable_sort(list.begin(), list.end(),
                   [](Component* a, Component* b) { return a->Order() < b->Order(); });
  return list;
}

}  // namespace

Scene::Scene() {
  LiveScenes().push_back(this);
  pauseToken_ = Application::PauseChanged().Add([this](bool paused) { SendPause(paused); });
  focusToken_ = Application::FocusChanged().Add([this](bool focused) { SendFocus(focused); });
}

Scene::~Scene() {
  // The callbacks capture this scene, so they go before anything is torn down.
  Application::PauseChanged().Remove(pauseToken_);
  Application::FocusChanged().Remove(focusToken_);
  // Pointers are gathered first because DestroyObjects takes each object out of the lists read
  // here.
  std::vector<SceneObject*> all;
  for (const auto* list : {&roots_, &building_}) {
    for (const auto& object : *list) all.push_back(object.get());
  }
  DestroyObjects(all);
  // As the first declared member, services_ would otherwise be destroyed last. Clearing it here
  // lets services go while the phase events, routines and delayed calls still exist.
  services_.clear();
  std::erase(LiveScenes(), this);
}

Scene* Scene::Current() {
  return LiveScenes().empty() ? nullptr : LiveScenes().back();
}

Scene* Scene::CurrentOfApp() {
  const std::vector<Scene*>& scenes = LiveScenes();
  // Searches from the newest backwards: with an app scene followed by a system scene, Current()
  // gives the second and this gives the first.
  const auto found = std::find_if(scenes.rbegin(), scenes.rend(), [](const Scene* s) { return !s->system_; });
  return found == scenes.rend() ? nullptr : *found;
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
  auto object = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject& result = *object;
  result.attached_ = true;
  result.parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(std::move(object));
  MarkOrderDirty();
  // A root counts as having an active parent. Up to here the object was inactive in the hierarchy,
  // so its Transform has had no hooks yet.
  UpdateActiveInHierarchy(result, parent ? parent->activeInHierarchy_ : true);
  Refresh(result);
  if (parent) NotifyHierarchyChanged(result, nullptr, parent);
  return result;
}

SceneObject& Scene::Spawn(const Template& recipe, SceneObject* parent) {
  auto object = std::make_unique<SceneObject>(*this, recipe.name);
  SceneObject& root = *object;
  // While in building_ the object is inactive in the hierarchy, so components and children added
  // by the recipe run no hooks. Reparent attaches the finished tree and then runs them together.
  building_.push_back(std::move(object));
  if (recipe.build) Guarded([&] { recipe.build(root); });
  Reparent(root, parent, -1);
  return root;
}

SceneObject* Scene::FindObject(std::string_view name, Inactive inactive) const {
  const SceneObject* found = nullptr;
  for (const auto& root : roots_) {
    root->Visit(
        [&](const SceneObject& o) {
          if (o.Name() == name) found = &o;
          // Returning false ends the visit, so the first match in depth-first order wins.
          return found == nullptr;
        },
        inactive);
    if (found) break;
  }
  return const_cast<SceneObject*>(found);
}

void Scene::UpdateActiveInHierarchy(SceneObject& object, bool parentActive) {
  // An inactive ancestor overrides the flags below it: a child with its own flag set is still
  // inactive under it.
  object.activeInHierarchy_ = parentActive && object.activeSelf_ && !object.destroying_;
  for (const auto& child : object.children_) UpdateActiveInHierarchy(*child, object.activeInHierarchy_);
}

void Scene::CallHook(Component& component, void (Component::*hook)()) {
  // Keeps destroyed objects in memory during the hook. Nothing is released when the count drops
  // again, because callers such as Refresh still walk raw pointers between hooks.
  ++hookDepth_;
  Guarded([&] { (component.*hook)(); });
  --hookDepth_;
}

void Scene::Enable(Component& component) {
  // Set before the hook, so a nested refresh doesn't enable the component a second time.
  component.live_ = true;
  // Tells the first-frame loop in RunPhase that another pass is needed.
  ++enableCount_;
  CallHook(component, &Component::OnEnable);
}

void Scene::Disable(Component& component) {
  component.live_ = false;
  // Only routines end here; delayed calls are cancelled when the component is destroyed.
  routines_.StopAll(component);
  CallHook(component, &Component::OnDisable);
}

// Every step re-reads the live state: a hook may activate, deactivate or destroy what comes after it.
void Scene::Refresh(SceneObject& root) {
  // Three separate walks: what must stop is disabled first, then the create hooks run for the
  // whole list before the first enable hook of this refresh. An OnEnable can thus rely on the
  // other active components having been created.
  const std::vector<Component*> list = CollectOrdered(root);
  for (Component* c : list) {
    if (c->IsAlive() && c->live_ && !c->IsActiveAndEnabled()) Disable(*c);
  }
  for (Component* c : list) {
    // Creation needs an active object but not an enabled component, and created_ is set before the
    // hook so that it runs once.
    if (c->IsAlive() && !c->created_ && !c->destroying_ && c->owner_->activeInHierarchy_) {
      c->created_ = true;
      CallHook(*c, &Component::OnCreate);
    }
  }
  for (Component* c : list) {
    if (c->IsAlive() && !c->live_ && c->IsActiveAndEnabled()) Enable(*c);
  }
}

void Scene::RefreshComponent(Component& c) {
  if (c.live_ && !c.IsActiveAndEnabled()) {
    Disable(c);
    return;
  }
  if (!c.created_ && !c.destroying_ && c.owner_->activeInHierarchy_) {
    c.created_ = true;
    CallHook(c, &Component::OnCreate);
  }
  // Tested afresh, since OnCreate may have destroyed, disabled or already enabled the component.
  if (c.IsAlive() && !c.live_ && c.IsActiveAndEnabled()) Enable(c);
}

const std::vector<Component*>& Scene::Ordered() {
  // Covers attached roots only, so objects still being built take no part in the phases. Equal
  // orders keep their scene order: A with 0, B with -10 and C with 0 run as B, A, C.
  if (orderDirty_) {
    ordered_.clear();
    for (const auto& root : roots_) {
      root->Visit([&](const SceneObject& o) {
        for (const auto& c : o.Components()) ordered_.push_back(c.get());
        return true;
      });
    }
    std::stable_sort(ordered_.begin(), ordered_.end(),
                     [](Component* a, Component* b) { return a->Order() < b->Order(); });
    orderDirty_ = false;
  }
  return ordered_;
}

void Scene::RunPhase(Phase phase) {
  if (phase == Phase::FirstFrame) {
    // Components enabled by another's first-frame hook start in the same frame, before any update.
    for (int pass = 0; pass < 16; ++pass) {
      const int enablesBefore = enableCount_;
      // Copied because a hook can cause ordered_ to be rebuilt during the loop.
      phaseList_ = Ordered();
      for (Component* c : phaseList_) {
        if (c->IsAlive() && c->live_ && !c->started_) {
          c->started_ = true;
          CallHook(*c, &Component::OnFirstFrame);
        }
      }
      if (enableCount_ == enablesBefore) break;
    }
    return;
  }
  auto hook = phase == Phase::Update ? &Component::OnUpdate : &Component::OnLateUpdate;
  phaseList_ = Ordered();
  for (Component* c : phaseList_) {
    // A component enabled during this phase has not started yet, so its updates begin after its
    // first-frame hook in the next frame.
    if (c->IsAlive() && c->live_ && c->started_) CallHook(*c, hook);
  }
}

void Scene::Tick() {
  // Held for the whole frame, so nothing destroyed in any step is freed before the end of Tick.
  ++hookDepth_;
  Time::BeginFrame();
  MainThreadQueue::Drain();
  RunPhase(Phase::FirstFrame);
  RunPhase(Phase::Update);
  routines_.RunFrameWaits();
  calls_.RunDue();
  Guarded([&] { tweenPhase_.Raise(); });
  RunPhase(Phase::LateUpdate);
  Guarded([&] { paintPhase_.Raise(); });
  routines_.RunEndOfFrame();
  std::vector<Ref<Object>> pending;
  // Destroys requested by the hooks below go into the emptied list and wait for the next frame.
  pending.swap(pendingDestroy_);
  for (const Ref<Object>& ref : pending) {
    // Null if the object was destroyed meanwhile or queued twice; both casts then give null and
    // the entry is skipped.
    Object* object = ref.Get();
    if (auto* o = dynamic_cast<SceneObject*>(object)) {
      DestroyImmediate(*o);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
      DestroyImmediate(*c);
    }
  }
  Input::EndFrame();
  --hookDepth_;
  ReleaseBuried();
}

void Scene::SendPause(bool paused) {
  SendToLive([paused](Component& c) { c.OnPause(paused); });
}

void Scene::SendFocus(bool focused) {
  SendToLive([focused](Component& c) { c.OnFocus(focused); });
}

// Notifications may arrive from inside a hook, so they walk a list of their own.
void Scene::SendToLive(const std::function<void(Component&)>& hook) {
  const std::vector<Component*> list = Ordered();
  ++hookDepth_;
  for (Component* c : list) {
    if (c->IsAlive() && c->live_) Guarded([&] { hook(*c); });
  }
  --hookDepth_;
  ReleaseBuried();
}

void Scene::Destroy(SceneObject& object) {
  pendingDestroy_.push_back(Ref<Object>(&object));
}

void Scene::Destroy(Component& component) {
  pendingDestroy_.push_back(Ref<Object>(&component));
}

void Scene::DestroyImmediate(SceneObject& object) {
  if (object.destroying_ || !object.IsAlive()) return;
  DestroyObjects({&object});
}

// All objects go together: their components are disabled, then destroyed, each phase in execution
// order across all of them.
void Scene::DestroyObjects(const std::vector<SceneObject*>& objects) {
  std::vector<Component*> list;
  for (SceneObject* object : objects) {
    object->Visit([&](const SceneObject& o) {
      // Whole subtrees are marked before the first hook runs, so no refresh can create or enable
      // their components again.
      const_cast<SceneObject&>(o).destroying_ = true;
      for (const auto& c : o.Components()) {
        c->destroying_ = true;
        list.push_back(c.get());
      }
      return true;
    });
    UpdateActiveInHierarchy(*object, false);
  }
  std::stable_sort(list.begin(), list.end(),
                   [](Component* a, Component* b) { return a->Order() < b->Order(); });
  ++hookDepth_;
  for (Component* c : list) {
    if (c->live_) Disable(*c);
  }
  for (Component* c : list) {
    // A hook may have destroyed some of these already, through an ancestor: their end has run.
    if (c->created_ && c->IsAlive()) {
      c->created_ = false;
      CallHook(*c, &Component::OnDestroy);
    }
  }
  // Hooks may have added children or components: everything under the objects goes.
  for (SceneObject* object : objects) {
    object->Visit([&](const SceneObject& o) {
      for (const auto& c : o.Components()) {
        routines_.StopAll(*c);
        calls_.CancelAll(*c);
        c->Invalidate();
      }
      // Visit tests IsAlive before it calls this function, so invalidating the object here doesn't
      // keep the walk from its children.
      const_cast<SceneObject&>(o).Invalidate();
      return true;
    });
  }
  for (SceneObject* object : objects) {
    SceneObject* parent = object->parent_;
    Bury(Detach(*object));
    // The object is already invalid, so only the surviving parent is told.
    if (parent && !parent->destroying_) NotifyHierarchyChanged(*object, parent, nullptr);
  }
  MarkOrderDirty();
  --hookDepth_;
  ReleaseBuried();
}

void Scene::DestroyImmediate(Component& component) {
  if (component.destroying_ || !component.IsAlive()) return;
  SceneObject& owner = component.Owner();
  // GetTransform returns a reference, so an object must keep its Transform.
  if (&component == &owner.GetTransform()) {
    Log::Error("Can't destroy the Transform of '" + owner.Name() + "'; destroy the object instead");
    return;
  }
  component.destroying_ = true;
  ++hookDepth_;
  if (component.live_) Disable(component);
  if (component.created_) {
    component.created_ = false;
    CallHook(component, &Component::OnDestroy);
  }
  routines_.StopAll(component);
  calls_.CancelAll(component);
  component.Invalidate();
  auto& list = owner.components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
  if (it != list.end()) {
    // Taken out of its slot first, so that erasing the slot doesn't free a component whose hook
    // may still be running.
    std::unique_ptr<Component> holder = std::move(*it);
    list.erase(it);
    Bury(std::move(holder));
  }
  MarkOrderDirty();
  --hookDepth_;
  ReleaseBuried();
}

std::unique_ptr<SceneObject> Scene::Detach(SceneObject& object) {
  // Relies on parent_ and attached_ matching the list that holds the object. Ownership passes to
  // the caller, and parent_ is left as it was.
  auto& list = object.parent_ ? object.parent_->children_ : (object.attached_ ? roots_ : building_);
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& o) { return o.get() == &object; });
  std::unique_ptr<SceneObject> holder = std::move(*it);
  list.erase(it);
  return holder;
}

void Scene::Reparent(SceneObject& object, SceneObject* parent, int siblingIndex) {
  // IsChildOf also counts the object itself, which rules out moving it under itself.
  if (parent && parent->IsChildOf(object)) {
    Log::Error("Can't move '" + object.Name() + "' under itself or one of its children");
    return;
  }
  if (parent && (parent->destroying_ || &parent->GetScene() != this)) {
    Log::Error("Can't move '" + object.Name() + "' under '" + parent->Name() +
               "': it is being destroyed or belongs to another scene");
    return;
  }
  SceneObject* oldParent = object.parent_;
  std::unique_ptr<SceneObject> holder = Detach(object);
  auto& list = parent ? parent->children_ : roots_;
  const auto size = static_cast<int>(list.size());
  // The index refers to the list without the object. Moving A to 2 in A, B, C leaves B, C with
  // size 2, so A is appended.
  const int at = siblingIndex < 0 || siblingIndex > size ? size : siblingIndex;
  list.insert(list.begin() + at, std::move(holder));
  object.parent_ = parent;
  object.attached_ = true;
  MarkOrderDirty();
  UpdateActiveInHierarchy(object, parent ? parent->activeInHierarchy_ : true);
  Refresh(object);
  NotifyHierarchyChanged(object, oldParent, parent);
}

void Scene::NotifyHierarchyChanged(SceneObject& moved, SceneObject* oldParent, SceneObject* newParent) {
  auto tell = [this](SceneObject* o, void (Component::*hook)()) {
    if (!o || !o->IsAlive() || !o->activeInHierarchy_) return;
    // Copied because a hook may add or remove components of this object.
    std::vector<Component*> own;
    for (const auto& c : o->components_) own.push_back(c.get());
    for (Component* c : own) {
      if (c->IsAlive() && c->live_) CallHook(*c, hook);
    }
  };
  // Equal parents mean a reorder or a child switched on or off: then only the parent is told, and
  // just once.
  if (oldParent != newParent) tell(&moved, &Component::OnTransformParentChanged);
  tell(oldParent, &Component::OnTransformChildrenChanged);
  if (newParent != oldParent) tell(newParent, &Component::OnTransformChildrenChanged);
}

void Scene::Bury(std::unique_ptr<Object> object) {
  object->Invalidate();
  buried_.push_back(std::move(object));
}

void Scene::ReleaseBuried() {
  if (hookDepth_ > 0) return;
  // Destructors may bury more objects, so each batch is swapped out before it is freed and the
  // loop runs until none are left.
  while (!buried_.empty()) {
    std::vector<std::unique_ptr<Object>> batch;
    batch.swap(buried_);
  }
}

void Destroy(SceneObject& object) {
  object.GetScene().Destroy(object);
}
void Destroy(Component& component) {
  component.GetScene().Destroy(component);
}
void DestroyImmediate(SceneObject& object) {
  object.GetScene().DestroyImmediate(object);
}
void DestroyImmediate(Component& component) {
  component.GetScene().DestroyImmediate(component);
}
// Builds in the parent's scene, which need not be the current one.
SceneObject& Spawn(const Template& recipe, SceneObject& parent) {
  return parent.GetScene().Spawn(recipe, &parent);
}

}  // namespace Engine
