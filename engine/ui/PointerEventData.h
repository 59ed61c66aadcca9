#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vector2.h"

namespace Engine {

// What the event system knows about the pointer while it delivers an event: where it is, what it
// pressed, what it drags and what it is over. One instance lives in the event system and is passed to
// every handler; handlers may read it and adjust the drag settings, and mark an event used.
// Positions are screen pixels, y up. Main thread only.
struct PointerEventData {
  Vector2 position;
  // Movement since the previous frame.
  Vector2 delta;
  // Where the current press began.
  Vector2 pressPosition;
  // Wheel steps in this frame: y positive away from the user, x positive to the right.
  Vector2 scrollDelta;

  // The front-most raycast target under the pointer now, and the one under it when the press began.
  Ref<SceneObject> pointerCurrentRaycast;
  Ref<SceneObject> pointerPressRaycast;
  // The object the pointer last entered (the raycast target, not necessarily a handler).
  Ref<SceneObject> pointerEnter;
  // The object that took the press (the nearest down or click handler), null once the press ended.
  Ref<SceneObject> pointerPress;
  // The object that takes the drag of the current press.
  Ref<SceneObject> pointerDrag;
  // pointerEnter and its ancestors: every object that has heard an enter without an exit.
  std::vector<Ref<SceneObject>> hovered;

  bool dragging = false;
  // A potential-drag handler may clear this so that dragging starts at the first movement.
  bool useDragThreshold = true;
  // A release over the pressed object is a click; dragging takes that away.
  bool eligibleForClick = false;
  // Presses in quick succession on the same object: 2 on a double click.
  int clickCount = 0;
  // Unscaled time of the last press, in seconds since start.
  float clickTime = 0.0f;

  bool used = false;
  void Use() { used = true; }
  bool IsPointerMoving() const { return delta.SqrMagnitude() > 0.0f; }
  bool IsScrolling() const { return scrollDelta.SqrMagnitude() > 0.0f; }
};

}  // namespace Engine
