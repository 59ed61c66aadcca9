#pragma once

#include <exception>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Guarded.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/SelectHandlers.h"

namespace Engine {

// Delivers one kind of event, named by its handler interface, to scene objects:
//   ExecuteEvents::Execute<IPointerClickHandler>(object, data);
// Only components that are active and enabled take part. A handler that throws is logged and the
// others still run. Main thread only.
class ExecuteEvents {
 public:
  // Calls every handler of the kind on `target` itself, in component order; false when it has none.
  template <class Handler>
  static bool Execute(SceneObject* target, PointerEventData& eventData);

  // Delivers to the nearest object from `start` upwards that handles the kind, and returns it (null
  // when none does). This is how a nested element passes an event on to an enclosing one.
  template <class Handler>
  static SceneObject* ExecuteHierarchy(SceneObject* start, PointerEventData& eventData);

  // The nearest object from `start` upwards that handles the kind, or null.
  template <class Handler>
  static SceneObject* GetEventHandler(SceneObject* start);

  template <class Handler>
  static bool CanHandle(const SceneObject& object);

 private:
  static void Call(IPointerEnterHandler& h, PointerEventData& d) { h.OnPointerEnter(d); }
  static void Call(IPointerExitHandler& h, PointerEventData& d) { h.OnPointerExit(d); }
  static void Call(IPointerDownHandler& h, PointerEventData& d) { h.OnPointerDown(d); }
  static void Call(IPointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); }
  static void Call(IPointerClickHandler& h, PointerEventData& d) { h.OnPointerClick(d); }
  static void Call(IInitializePotentialDragHandler& h, PointerEventData& d) {
    h.OnInitializePotentialDrag(d);
  }
  static void Call(IBeginDragHandler& h, PointerEventData& d) { h.OnBeginDrag(d); }
  static void Call(IDragHandler& h, PointerEventData& d) { h.OnDrag(d); }
  static void Call(IEndDragHandler& h, PointerEventData& d) { h.OnEndDrag(d); }
  static void Call(IScrollHandler& h, PointerEventData& d) { h.OnScroll(d); }
  static void Call(ISelectHandler& h, PointerEventData& d) { h.OnSelect(d); }
  static void Call(IDeselectHandler& h, PointerEventData& d) { h.OnDeselect(d); }
};

template <class Handler>
bool ExecuteEvents::CanHandle(const SceneObject& object) {
  if (!object.IsAlive()) return false;
  for (const auto& c : object.Components()) {
    if (dynamic_cast<Handler*>(c.get()) && c->IsActiveAndEnabled()) return true;
  }
  return false;
}

template <class Handler>
bool ExecuteEvents::Execute(SceneObject* target, PointerEventData& eventData) {
  if (!target || !target->IsAlive() || !target->ActiveInHierarchy()) return false;
  // The handlers present now: one may add, remove or disable components while the event runs.
  std::vector<Ref<Component>> handlers;
  for (const auto& c : target->Components()) {
    if (dynamic_cast<Handler*>(c.get()) && c->IsActiveAndEnabled()) handlers.emplace_back(c.get());
  }
  for (const Ref<Component>& ref : handlers) {
    Component* component = ref.Get();
    if (!component || !component->IsActiveAndEnabled()) continue;
    Guarded([&] { Call(*dynamic_cast<Handler*>(component), eventData); });
  }
  return !handlers.empty();
}

template <class Handler>
SceneObject* ExecuteEvents::GetEventHandler(SceneObject* start) {
  for (SceneObject* o = start; o; o = o->Parent()) {
    if (CanHandle<Handler>(*o)) return o;
  }
  return nullptr;
}

template <class Handler>
SceneObject* ExecuteEvents::ExecuteHierarchy(SceneObject* start, PointerEventData& eventData) {
  SceneObject* handler = GetEventHandler<Handler>(start);
  if (handler) Execute<Handler>(handler, eventData);
  return handler;
}

}  // namespace Engine
