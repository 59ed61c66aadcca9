#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

class SceneObject;

// Turns the pointer of Engine::Input into interface events, once per frame before other components
// update: enter and exit as the element under the pointer changes (to it and its ancestors), down to
// the nearest handler up the hierarchy, up to the pressed object and a click when the release is over
// it, a drag once the pointer has moved past the drag threshold (the click is then off), and scroll to
// the nearest scroll handler. It also holds the focused object. One per scene; main thread only.
class EventSystem : public Component {
 public:
  static constexpr int ExecutionOrder = -1000;
  // Presses closer together than this on the same object count as one multiple click.
  static constexpr float MultiClickSeconds = 0.3f;

  // The active event system of the newest scene that has one, or null.
  static EventSystem* Current();

  // In pixels on a 160 dpi screen; denser screens scale it up so it is the same finger distance.
  int PixelDragThreshold() const { return pixelDragThreshold_; }
  void SetPixelDragThreshold(int pixels) { pixelDragThreshold_ = pixels; }
  float DragThresholdPixels() const;

  // Whether the pointer is over an interface element that catches it (as of this frame's update).
  bool IsPointerOverGameObject() const;
  const PointerEventData& PointerData() const { return data_; }

  // The focused object; selecting another sends deselect to the old one and select to the new one.
  // A press outside the focused object (and its children) clears the focus.
  SceneObject* CurrentSelectedGameObject() const { return selected_.Get(); }
  void SetSelectedGameObject(SceneObject* selected);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  void Press(SceneObject* hit);
  void Release(SceneObject* hit);
  void ProcessDrag();
  void UpdateHover(SceneObject* hit);
  void ExitAll();
  // Ends whatever press and drag is in progress, as if the pointer had been lifted over nothing.
  void Cancel();

  PointerEventData data_;
  Ref<SceneObject> selected_;
  Ref<SceneObject> lastPress_;
  bool pressing_ = false;
  bool selecting_ = false;
  int pixelDragThreshold_ = 10;
};

}  // namespace Engine
