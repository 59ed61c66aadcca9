#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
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
// does not pass through it to an enclosing scroll view). Main thread only.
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
    Raise(EventTriggerType::InitializePotentialDrag, eventData);
  }
  void OnBeginDrag(PointerEventData& eventData) override { Raise(EventTriggerType::BeginDrag, eventData); }
  void OnDrag(PointerEventData& eventData) override { Raise(EventTriggerType::Drag, eventData); }
  void OnEndDrag(PointerEventData& eventData) override { Raise(EventTriggerType::EndDrag, eventData); }
  void OnScroll(PointerEventData& eventData) override { Raise(EventTriggerType::Scroll, eventData); }

 private:
  void Raise(EventTriggerType type, PointerEventData& eventData) { Entry(type).Raise(eventData); }

  std::array<Event<PointerEventData&>, 10> entries_;
};

}  // namespace Engine
