#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine {

// A control that raises OnClick when the pointer is pressed and released over it while it is
// interactable. Main thread only.
class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<>& OnClick() { return onClick_; }

  void OnPointerClick(PointerEventData& eventData) override;

 private:
  Event<> onClick_;
};

}  // namespace Engine
