#pragma once

namespace Engine {

struct PointerEventData;

// Focus changes: the object the event system selects (a text field being edited) hears OnSelect, the
// one it leaves hears OnDeselect. Called on the main thread while the component is active and enabled.

class ISelectHandler {
 public:
  virtual void OnSelect(PointerEventData& eventData) = 0;

 protected:
  ~ISelectHandler() = default;
};

class IDeselectHandler {
 public:
  virtual void OnDeselect(PointerEventData& eventData) = 0;

 protected:
  ~IDeselectHandler() = default;
};

}  // namespace Engine
