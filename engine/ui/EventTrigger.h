#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine {

enum class EventTriggerType {
  PointerEnter,
  PointerExit,
  PointerDown,
  PointerUp,
  PointerClick,
  InitializePotentialDrag,
  BeginDrag,
  Drag,
  EndDrag,
  Scroll,
};

// Raises a callback per pointer event kind, for scenes that bind an element's pointer events to
// operations. It handles every kind, so it also catches the kinds it has no subscribers for (a drag
// does not pass through it to an enclosing scroll view), unless told to pass those on to the nearest
// object above that handles them: a tile in a scrolling grid. Main thread only.
class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IScrollHandler {
 public:
  Event<PointerEventData&>& Entry(EventTriggerType type) { return entries_[static_cast<std::size_t>(type)]; }
  // Drags and wheel turns with no subscriber here go on to the nearest object above that takes them.
  bool PassesUnhandled() const { return passesUnhandled_; }
  void SetPassesUnhandled(bool pass) { passesUnhandled_ = pass; }

  void OnPointerEnter(PointerEventData& eventData) override {
    Raise(EventTriggerType::PointerEnter, eventData);
  }
  void OnPointerExit(PointerEventData& eventData) override {
    Raise(EventTriggerType::PointerExit, eventData);
  }
  void OnPointerDown(PointerEventData& eventData) override {
    Raise(EventTriggerType::PointerDown, eventData);
  }
  void OnPointerUp(PointerEventData& eventData) override { Raise(EventTriggerType::PointerUp, eventData); }
  void OnPointerClick(PointerEventData& eventData) override {
    Raise(EventTriggerType::PointerClick, eventData);
  }
  void OnInitializePotentialDrag(PointerEventData& eventData) override {
    RaiseOrPass<IInitializePotentialDragHandler>(EventTriggerType::InitializePotentialDrag, eventData);
  }
  void OnBeginDrag(PointerEventData& eventData) override {
    RaiseOrPass<IBeginDragHandler>(EventTriggerType::BeginDrag, eventData);
  }
  void OnDrag(PointerEventData& eventData) override {
    RaiseOrPass<IDragHandler>(EventTriggerType::Drag, eventData);
  }
  void OnEndDrag(PointerEventData& eventData) override {
    RaiseOrPass<IEndDragHandler>(EventTriggerType::EndDrag, eventData);
  }
  void OnScroll(PointerEventData& eventData) override {
    RaiseOrPass<IScrollHandler>(EventTriggerType::Scroll, eventData);
  }

 private:
  void Raise(EventTriggerType type, PointerEventData& eventData) { Entry(type).Raise(eventData); }
  template <class Handler>
  void RaiseOrPass(EventTriggerType type, PointerEventData& eventData) {
    if (passesUnhandled_ && Entry(type).Count() == 0) {
      ExecuteEvents::ExecuteHierarchy<Handler>(Owner().Parent(), eventData);
    } else {
      Raise(type, eventData);
    }
  }

  std::array<Event<PointerEventData&>, 10> entries_;
  bool passesUnhandled_ = false;
};

}  // namespace Engine
