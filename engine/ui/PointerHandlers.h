#pragma once

namespace Engine {

struct PointerEventData;

// The kinds of pointer event a component can handle. A component implements the interfaces of the
// kinds it cares for; the event system finds them on the objects under the pointer (see
// ExecuteEvents) and calls them on the main thread while the component is active and enabled.

class IPointerEnterHandler {
 public:
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;

 protected:
  ~IPointerEnterHandler() = default;
};

class IPointerExitHandler {
 public:
  virtual void OnPointerExit(PointerEventData& eventData) = 0;

 protected:
  ~IPointerExitHandler() = default;
};

class IPointerDownHandler {
 public:
  virtual void OnPointerDown(PointerEventData& eventData) = 0;

 protected:
  ~IPointerDownHandler() = default;
};

class IPointerUpHandler {
 public:
  virtual void OnPointerUp(PointerEventData& eventData) = 0;

 protected:
  ~IPointerUpHandler() = default;
};

class IPointerClickHandler {
 public:
  virtual void OnPointerClick(PointerEventData& eventData) = 0;

 protected:
  ~IPointerClickHandler() = default;
};

// Sent to the drag target when a press begins, before any drag.
class IInitializePotentialDragHandler {
 public:
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;

 protected:
  ~IInitializePotentialDragHandler() = default;
};

class IBeginDragHandler {
 public:
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;

 protected:
  ~IBeginDragHandler() = default;
};

class IDragHandler {
 public:
  virtual void OnDrag(PointerEventData& eventData) = 0;

 protected:
  ~IDragHandler() = default;
};

class IEndDragHandler {
 public:
  virtual void OnEndDrag(PointerEventData& eventData) = 0;

 protected:
  ~IEndDragHandler() = default;
};

class IScrollHandler {
 public:
  virtual void OnScroll(PointerEventData& eventData) = 0;

 protected:
  ~IScrollHandler() = default;
};

}  // namespace Engine
