/*
 * Polls the pointer each frame and turns it into hover, press, drag, click and scroll events on
 * the object that UiRaycaster finds under it. OnUpdate drives the rest in a fixed order: hover
 * first, then the release of an earlier press, a new press with its drag and release, and scroll
 * last. These steps share data_, which is also what the handlers receive. Objects are held through
 * Ref because a handler may destroy them.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRaycaster.h"

namespace Engine {

namespace {

// Enabled event systems, oldest first.
std::vector<EventSystem*>& Systems() {
  static std::vector<EventSystem*> systems;
  return systems;
}

bool Contains(const std::vector<Ref<SceneObject>>& list, const SceneObject* object) {
  return std::any_of(list.begin(), list.end(), [&](const Ref<SceneObject>& r) { return r.Get() == object; });
}

}  // namespace

EventSystem* EventSystem::Current() {
  const auto& systems = Systems();
  const Scene* scene = Scene::Current();
  // Searched from the newest; when none belongs to the current scene, the newest of all is
  // returned.
  for (auto s = systems.rbegin(); s != systems.rend(); ++s) {
    if (&(*s)->GetScene() == scene) return *s;
  }
  return systems.empty() ? nullptr : systems.back();
}

float EventSystem::DragThresholdPixels() const {
  // With the default of 10, a 320 dpi screen needs 20 pixels; below 160 dpi the value stays 10.
  return static_cast<float>(pixelDragThreshold_) * std::max(1.0f, Screen::Dpi() / 160.0f);
}

bool EventSystem::IsPointerOverGameObject() const {
  return data_.pointerCurrentRaycast.Get() != nullptr;
}

void EventSystem::SetSelectedGameObject(SceneObject* selected) {
  if (selecting_) {
    Log::Warning("EventSystem: the focus was changed from inside a focus change; the request is ignored");
    return;
  }
  if (selected == selected_.Get()) return;
  // The flag turns away requests made by the handlers below. The old object is still the selected
  // one while it hears the deselect, and the new one already is when it hears the select.
  selecting_ = true;
  ExecuteEvents::Execute<IDeselectHandler>(selected_.Get(), data_);
  selected_ = selected;
  ExecuteEvents::Execute<ISelectHandler>(selected, data_);
  selecting_ = false;
}

void EventSystem::OnEnable() {
  auto& systems = Systems();
  for (const EventSystem* other : systems) {
    if (&other->GetScene() == &GetScene()) {
      Log::Warning(
          "EventSystem: more than one is active in the scene; only the newest delivers pointer events");
      break;
    }
  }
  systems.push_back(this);
  // Starting from the current position keeps the first update from reporting a jump as movement.
  data_.position = Input::PointerPosition();
}

void EventSystem::OnDisable() {
  // The objects involved get their closing events before this system leaves the list, which holds
  // plain pointers.
  Cancel();
  SetSelectedGameObject(nullptr);
  auto& systems = Systems();
  systems.erase(std::remove(systems.begin(), systems.end(), this), systems.end());
}

void EventSystem::OnUpdate() {
  if (Current() != this) return;
  const Vector2 position = Input::PointerPosition();
  data_.delta = position - data_.position;
  data_.position = position;
  data_.scrollDelta = Input::ScrollDelta();
  Graphic* graphic = UiRaycaster::Raycast(GetScene(), position);
  const Ref<SceneObject> hit = graphic ? &graphic->Owner() : nullptr;
  data_.pointerCurrentRaycast = hit;

  UpdateHover(hit.Get());
  // A release and a new press can arrive between two frames; a quick tap arrives as a press and a
  // release in the same frame.
  if (pressing_ && Input::GetPointerUp()) {
    // The last movement is delivered before the release, so a drag ends at the final position.
    ProcessDrag();
    Release(hit.Get());
  }
  if (Input::GetPointerDown()) Press(hit.Get());
  if (pressing_) {
    ProcessDrag();
    if (!Input::GetPointer()) Release(hit.Get());
  }
  if (data_.IsScrolling()) {
    data_.used = false;
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(hit.Get(), data_);
  }
}

void EventSystem::Press(SceneObject* hitObject) {
  const Ref<SceneObject> hit = hitObject;
  data_.used = false;
  data_.eligibleForClick = true;
  data_.delta = Vector2::Zero;
  data_.dragging = false;
  // Set before the potential-drag event below, whose handler may clear it to let the drag start
  // without the threshold.
  data_.useDragThreshold = true;
  data_.pressPosition = data_.position;
  data_.pointerPressRaycast = hit;
  pressing_ = true;

  if (SceneObject* focused = selected_.Get(); focused && !(hit && hit->IsChildOf(*focused))) {
    SetSelectedGameObject(nullptr);
  }
  SceneObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit.Get(), data_);
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.Get());

  const float now = Time::UnscaledSinceStart();
  // Measured from the previous press: presses at 1.0, 1.2 and 1.4 seconds on one object count 1, 2
  // and 3, and one at 1.8 starts again at 1. lastPress_ is kept apart because Release clears
  // pointerPress.
  const bool repeated = pressed && pressed == lastPress_.Get() && now - data_.clickTime < MultiClickSeconds;
  data_.clickCount = repeated ? data_.clickCount + 1 : 1;
  data_.clickTime = now;
  data_.pointerPress = pressed;
  lastPress_ = pressed;

  data_.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit.Get());
  if (SceneObject* drag = data_.pointerDrag.Get()) {
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(drag, data_);
  }
}

void EventSystem::Release(SceneObject* hitObject) {
  const Ref<SceneObject> hit = hitObject;
  pressing_ = false;
  data_.used = false;
  const Ref<SceneObject> pressed = data_.pointerPress;
  ExecuteEvents::Execute<IPointerUpHandler>(pressed.Get(), data_);
  // The release point is resolved to its click handler, so pressing one child of a button and
  // releasing over another can still click the button.
  const SceneObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.Get());
  if (pressed && pressed.Get() == clickHandler && data_.eligibleForClick) {
    ExecuteEvents::Execute<IPointerClickHandler>(pressed.Get(), data_);
  }
  data_.eligibleForClick = false;
  data_.pointerPress = nullptr;
  if (data_.dragging) ExecuteEvents::Execute<IEndDragHandler>(data_.pointerDrag.Get(), data_);
  data_.dragging = false;
  data_.pointerDrag = nullptr;
}

void EventSystem::ProcessDrag() {
  if (!data_.pointerDrag || !data_.IsPointerMoving()) return;
  data_.used = false;
  if (!data_.dragging) {
    const float threshold = DragThresholdPixels();
    // Compared as squares to avoid a root: with a threshold of 10, a move of 6 across and 8 up
    // gives 100 and starts the drag.
    const bool far = (data_.position - data_.pressPosition).SqrMagnitude() >= threshold * threshold;
    if (data_.useDragThreshold && !far) return;
    // Dragging is not tapping: whatever took the press lets go of it without a click.
    data_.eligibleForClick = false;
    data_.dragging = true;
    ExecuteEvents::Execute<IBeginDragHandler>(data_.pointerDrag.Get(), data_);
    // An object that takes both the press and the drag keeps its press and hears the up at the
    // release instead.
    if (SceneObject* pressed = data_.pointerPress.Get(); pressed && pressed != data_.pointerDrag.Get()) {
      ExecuteEvents::Execute<IPointerUpHandler>(pressed, data_);
      data_.pointerPress = nullptr;
    }
  }
  ExecuteEvents::Execute<IDragHandler>(data_.pointerDrag.Get(), data_);
}

void EventSystem::UpdateHover(SceneObject* hitObject) {
  // A null pointerEnter with entries still in hovered can mean that the hovered object was
  // destroyed; going on lets its surviving ancestors hear their exit.
  if (hitObject == data_.pointerEnter.Get() && (hitObject || data_.hovered.empty())) return;
  std::vector<Ref<SceneObject>> chain;
  for (SceneObject* o = hitObject; o; o = o->Parent()) chain.emplace_back(o);
  // The objects left behind hear the exit deepest first, then the newly entered ones their enter.
  std::vector<Ref<SceneObject>> previous;
  previous.swap(data_.hovered);
  data_.pointerEnter = hitObject;
  data_.hovered = chain;
  data_.used = false;
  for (const Ref<SceneObject>& r : previous) {
    // Moving between two buttons of one panel sends events to the buttons alone, as the panel is
    // in both chains.
    if (SceneObject* o = r.Get(); o && !Contains(chain, o))
      ExecuteEvents::Execute<IPointerExitHandler>(o, data_);
  }
  for (const Ref<SceneObject>& r : chain) {
    if (SceneObject* o = r.Get(); o && !Contains(previous, o))
      ExecuteEvents::Execute<IPointerEnterHandler>(o, data_);
  }
}

void EventSystem::ExitAll() {
  std::vector<Ref<SceneObject>> previous;
  previous.swap(data_.hovered);
  data_.pointerEnter = nullptr;
  for (const Ref<SceneObject>& r : previous) ExecuteEvents::Execute<IPointerExitHandler>(r.Get(), data_);
}

void EventSystem::Cancel() {
  if (pressing_) {
    // Cleared first, so that the release sends up and end-drag but no click.
    data_.eligibleForClick = false;
    Release(nullptr);
  }
  ExitAll();
}

}  // namespace Engine
