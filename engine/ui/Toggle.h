#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"

namespace Engine {

// An on/off control: a click flips it, and its graphic (a check mark) is shown while it is on. In a
// group, turning it on turns the group's other toggles off, and the last one on cannot be turned off
// unless the group allows it. OnValueChanged carries the new state; the WithoutNotify setter changes
// the state (and the group's other toggles) without raising any callback. Main thread only.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  bool IsOn() const { return isOn_; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }

  ToggleGroup* Group() const { return group_.Get(); }
  void SetGroup(ToggleGroup* group);

  // Shown (enabled) while the toggle is on, hidden while it is off.
  Graphic* GetGraphic() const { return graphic_.Get(); }
  void SetGraphic(Graphic* graphic);

  Event<bool>& OnValueChanged() { return onValueChanged_; }

  void OnPointerClick(PointerEventData& eventData) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ToggleGroup;

  void Set(bool on, bool notify);
  void ShowGraphic();

  bool isOn_ = false;
  Ref<ToggleGroup> group_;
  Ref<Graphic> graphic_;
  Event<bool> onValueChanged_;
};

}  // namespace Engine
