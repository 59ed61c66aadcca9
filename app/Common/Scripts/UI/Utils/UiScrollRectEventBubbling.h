#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine {
class EventTrigger;
}  // namespace Engine

namespace Common::Scripts::UI::Utils {

// For an element nested in a scroll view: passes its scroll and drag events on to the nearest
// enclosing object that handles them, so dragging the element also scrolls the view, and keeps the
// element's own event trigger from acting while a drag is in progress. Main thread.
class UiScrollRectEventBubbling : public Engine::Component,
                                  public Engine::IBeginDragHandler,
                                  public Engine::IDragHandler,
                                  public Engine::IEndDragHandler,
                                  public Engine::IScrollHandler {
 public:
  // Forward scroll and drag events to the parent's side.
  bool IsBubbleUpActive = true;
  // Disable the event trigger on this object from the start of a drag to its end.
  bool DisableEventTriggerWhileDragging = true;

  // The event trigger on this object, looked up on first use and kept while it lives; null if none.
  Engine::EventTrigger* EventTrigger();
  bool Dragging() const { return dragging; }

  void OnBeginDrag(Engine::PointerEventData& eventData) override;
  void OnDrag(Engine::PointerEventData& eventData) override;
  void OnEndDrag(Engine::PointerEventData& eventData) override;
  void OnScroll(Engine::PointerEventData& eventData) override;

 protected:
  // A drag cut short by disabling must not leave the trigger switched off.
  void OnDisable() override;

 private:
  template <class Handler>
  void BubbleUp(Engine::PointerEventData& eventData);
  void SetEventTriggerEnabled(bool enabled);

  Engine::Ref<Engine::EventTrigger> eventTrigger;
  bool dragging = false;
};

}  // namespace Common::Scripts::UI::Utils
