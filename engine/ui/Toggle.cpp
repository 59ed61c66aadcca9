/*
 * Runs the control's state: clicks and setters meet in Set, which lets the group react before the
 * graphic changes and the event goes out. Group membership follows enabling, with OnEnable
 * registering the toggle and OnDisable removing it.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace Engine {

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* previous = group_.Get()) previous->UnregisterToggle(*this);
  group_ = group;
  if (group && IsActiveAndEnabled()) {
    group->RegisterToggle(*this);
    if (isOn_) group->NotifyToggleOn(*this);
  }
}

void Toggle::SetGraphic(Graphic* graphic) {
  graphic_ = graphic;
  ShowGraphic();
}

void Toggle::OnPointerClick(PointerEventData& /*eventData*/) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* group = group_.Get()) {
    group->RegisterToggle(*this);
    if (isOn_ && group->IsActiveAndEnabled()) group->NotifyToggleOn(*this);
  }
  ShowGraphic();
}

void Toggle::OnDisable() {
  if (ToggleGroup* group = group_.Get()) group->UnregisterToggle(*this);
  Selectable::OnDisable();
}

void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) return;
  const bool was = isOn_;
  // Written before the group is asked, so its answers count the new state. Turning off the last
  // one leaves none on, isOn_ goes back to true, and the test against `was` ends the call without
  // an event.
  isOn_ = on;
  ToggleGroup* group = group_.Get();
  if (group && group->IsActiveAndEnabled() && IsActiveAndEnabled()) {
    // The last toggle on in a group that must keep one stays on.
    if (isOn_ || (!group->AnyTogglesOn() && !group->AllowSwitchOff())) {
      isOn_ = true;
      group->NotifyToggleOn(*this, notify);
    }
  }
  if (isOn_ == was) return;
  ShowGraphic();
  if (notify) onValueChanged_.Raise(isOn_);
}

void Toggle::ShowGraphic() {
  if (Graphic* graphic = graphic_.Get()) graphic->SetEnabled(isOn_);
}

}  // namespace Engine
