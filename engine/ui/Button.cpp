/*
 * Passes pointer clicks on to onClick_ while active and interactable.
 */
#include "engine/ui/Button.h"

namespace Engine {

void Button::OnPointerClick(PointerEventData& /*eventData*/) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onClick_.Raise();
}

}  // namespace Engine
