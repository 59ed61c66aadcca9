/*
 * Relays scroll and drag events from this object to its ancestors through BubbleUp, and tracks the
 * drag to switch the object's event trigger off and on. The two jobs have separate flags, so the
 * trigger is handled even when relaying is off.
 */
#include "app/Common/Scripts/UI/Utils/UiScrollRectEventBubbling.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/ExecuteEvents.h"

namespace Common::Scripts::UI::Utils {

Engine::EventTrigger* UiScrollRectEventBubbling::EventTrigger() {
  // Without a trigger nothing is kept, so each call searches again and finds one added later.
  if (!eventTrigger) eventTrigger = GetComponent<Engine::EventTrigger>();
  return eventTrigger.Get();
}

template <class Handler>
void UiScrollRectEventBubbling::BubbleUp(Engine::PointerEventData& eventData) {
  if (!IsBubbleUpActive) return;
  // The search starts at the parent: from this object it would find this same handler again and
  // never get further up.
  if (Engine::SceneObject* parent = Owner().Parent()) {
    Engine::ExecuteEvents::ExecuteHierarchy<Handler>(parent, eventData);
  }
}

void UiScrollRectEventBubbling::OnScroll(Engine::PointerEventData& eventData) {
  BubbleUp<Engine::IScrollHandler>(eventData);
}

void UiScrollRectEventBubbling::OnBeginDrag(Engine::PointerEventData& eventData) {
  BubbleUp<Engine::IBeginDragHandler>(eventData);
  dragging = true;
  SetEventTriggerEnabled(false);
}

void UiScrollRectEventBubbling::OnDrag(Engine::PointerEventData& eventData) {
  BubbleUp<Engine::IDragHandler>(eventData);
}

void UiScrollRectEventBubbling::OnEndDrag(Engine::PointerEventData& eventData) {
  BubbleUp<Engine::IEndDragHandler>(eventData);
  dragging = false;
  SetEventTriggerEnabled(true);
}

void UiScrollRectEventBubbling::OnDisable() {
  // Outside a drag the trigger is left as it is.
  if (!DisableEventTriggerWhileDragging || !dragging || !EventTrigger()) return;
  dragging = false;
  SetEventTriggerEnabled(true);
}

void UiScrollRectEventBubbling::SetEventTriggerEnabled(bool enabled) {
  if (!DisableEventTriggerWhileDragging) return;
  if (Engine::EventTrigger* trigger = EventTrigger()) trigger->SetEnabled(enabled);
}

}  // namespace Common::Scripts::UI::Utils
